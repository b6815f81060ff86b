#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One notification handed to the system's local-notification service.
struct LocalNotification {
    int32_t id = 0;
    std::chrono::system_clock::time_point fireTime;  // UTC
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = true;
    bool vibration = false;
    bool light = true;
    std::string smallIcon;
    float smallIconColor[4] = {0, 0, 0, 0};
    std::string largeIcon;
    // Scheduled while the permission to post notifications was not granted: kept, but
    // the system may drop it.
    bool mayBeDropped = false;
};

// The system's local notifications of this app (Android's notification manager on the
// phone). Scheduled notifications outlive the process; the system shows each one when it
// is due, whether the app runs or not. Main thread only.
class ILocalNotifications {
public:
    enum class Permission { NotAsked, Granted, Denied };

    virtual ~ILocalNotifications() = default;
    // Asks for the permission to post notifications; `answer` runs (on the main thread)
    // when the player has answered, which may be never.
    virtual void RequestPermission(std::function<void(bool granted)> answer) = 0;
    // Throws std::runtime_error when the service refuses the notification.
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void CancelAll() = 0;
    // Cancels one scheduled notification; an id not scheduled is no error.
    virtual void Cancel(int32_t id) = 0;
    virtual std::vector<LocalNotification> Scheduled() const = 0;
    // Called once a frame: shows what has come due.
    virtual void Update() {}
};

// The service in use: the desktop's unless a test installed another.
class LocalNotifications {
public:
    static ILocalNotifications& Current();
    static void Set(std::shared_ptr<ILocalNotifications> service);
    static void Reset();
};

} // namespace platform
