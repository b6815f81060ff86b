#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ILocalNotifications.h"

namespace platform {

// Local notifications for tests: the schedule lives in this object (a test keeps the object
// across a simulated restart, as the system keeps the schedule across runs). The player's
// answer to the permission request is scripted; a scripted failure makes `Schedule` throw.
class RecordingLocalNotifications : public ILocalNotifications {
public:
    enum class Answer { Grant, Deny, Later, Never };

    void ScriptPermission(Answer answer) { _answer = answer; }
    // Delivers a held answer ("Later"); false when none is waiting.
    bool AnswerNow(bool granted);
    void FailSchedulingWith(std::optional<std::string> message) { _failure = std::move(message); }

    void RequestPermission(std::function<void(bool granted)> answer) override;
    void Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    void Cancel(int32_t id) override;
    std::vector<LocalNotification> Scheduled() const override { return _scheduled; }

    int PermissionRequests() const { return _permissionRequests; }
    int CancelAllCount() const { return _cancelAllCount; }
    Permission permission() const { return _permission; }

private:
    Answer _answer = Answer::Grant;
    Permission _permission = Permission::NotAsked;
    std::optional<std::string> _failure;
    std::function<void(bool)> _pendingAnswer;
    std::vector<LocalNotification> _scheduled;
    int _permissionRequests = 0;
    int _cancelAllCount = 0;
};

} // namespace platform
