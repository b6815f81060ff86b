/*
 * Keeps scheduled notifications in a list and plays the permission dialog from a scripted answer,
 * at once, later through AnswerNow, or not at all.
 */
#include "platform/RecordingLocalNotifications.h"

#include <stdexcept>

namespace platform {

void RecordingLocalNotifications::RequestPermission(std::function<void(bool granted)> answer) {
    ++_permissionRequests;
    if (_permission == Permission::Granted) {
        // A granted permission stays granted; the system answers at once.
        if (answer) answer(true);
        return;
    }
    switch (_answer) {
    case Answer::Grant:
        _permission = Permission::Granted;
        if (answer) answer(true);
        break;
    case Answer::Deny:
        _permission = Permission::Denied;
        if (answer) answer(false);
        break;
    case Answer::Later:
        // Holds one answer: a second request replaces the first, which is then not called.
        _pendingAnswer = std::move(answer);
        break;
    case Answer::Never:
        break;
    }
}

bool RecordingLocalNotifications::AnswerNow(bool granted) {
    if (!_pendingAnswer) {
        return false;
    }
    _permission = granted ? Permission::Granted : Permission::Denied;
    auto answer = std::move(_pendingAnswer);
    // Cleared before the call, so a new request made inside the answer can be held without being
    // wiped afterwards.
    _pendingAnswer = nullptr;
    answer(granted);
    return true;
}

void RecordingLocalNotifications::Schedule(const LocalNotification& notification) {
    if (_failure) {
        throw std::runtime_error(*_failure);
    }
    LocalNotification kept = notification;
    // Fixed at scheduling time; a permission granted later does not change entries already kept.
    kept.mayBeDropped = _permission != Permission::Granted;
    _scheduled.push_back(kept);
}

void RecordingLocalNotifications::Cancel(int32_t id) {
    // Schedule keeps repeated ids, so this removes all entries with the id.
    std::erase_if(_scheduled, [id](const LocalNotification& n) { return n.id == id; });
}

void RecordingLocalNotifications::CancelAll() {
    ++_cancelAllCount;
    _scheduled.clear();
}

} // namespace platform
