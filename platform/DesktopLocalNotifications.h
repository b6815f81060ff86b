#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ILocalNotifications.h"

namespace platform {

// Local notifications on a desktop: the schedule is kept in "local-notifications.json" in
// the data directory, so it outlives the process as the phone's does. A due notification is
// shown through the desktop's notification service ("notify-send" of libnotify, started
// without a shell) and always written to the log; what came due while the game was not
// running is shown when the schedule is loaded. The permission is granted and remembered.
class DesktopLocalNotifications : public ILocalNotifications {
public:
    static constexpr const char* FileName = "local-notifications.json";
    static constexpr const char* ShownLog = "Local notification: ";

    // `folder`: where the schedule is kept (default: the persistent data directory);
    // `useDesktopService` false: due notifications go to the log only.
    explicit DesktopLocalNotifications(std::string folder = {}, bool useDesktopService = true);

    void RequestPermission(std::function<void(bool granted)> answer) override;
    void Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    void Cancel(int32_t id) override;
    std::vector<LocalNotification> Scheduled() const override;
    void Update() override;

private:
    void Load();
    void Save() const;
    void ShowDue();
    void Show(const LocalNotification& notification) const;

    std::string _file;
    bool _useDesktopService = true;
    bool _loaded = false;
    Permission _permission = Permission::NotAsked;
    std::vector<LocalNotification> _scheduled;
};

} // namespace platform
