/*
 * Posts the game's system notifications through the platform's notification service and keeps them
 * current across starts. Awake keeps one instance across scenes and cancels what was scheduled
 * before; Start then runs a coroutine that waits a frame, asks for permission and raises
 * ScheduleRestoring. The cancel has to come before these steps, or it would wipe what they
 * register. RegisterNotification is static and uses no instance; its only shared state is the id
 * of the last daily-reward notification.
 */
#include "shell/LocalNotificationManager.h"

#include <chrono>
#include <limits>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "platform/ILocalNotifications.h"
#include "shell/LocalizationManager.h"

namespace {
constexpr const char* SmallIcon = "ravoda_ruriz";
constexpr const char* LargeIcon = "app_icon";
constexpr double SecondsPerDay = 24 * 60 * 60;
} // namespace

engine::Signal<>& LocalNotificationManager::ScheduleRestoring() {
    static engine::Signal<> signal;
    return signal;
}

void LocalNotificationManager::ResetStatics() {
    Instance.reset();
    _dailyRewardNotificationId.reset();
}

void LocalNotificationManager::Awake() {
    // A second manager destroys its own object and leaves before CancelAll, so the notifications
    // scheduled by the first one stay.
    if (Instance && Instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    platform::LocalNotifications::Current().CancelAll();
    _dailyRewardNotificationId.reset();
}

void LocalNotificationManager::OnDestroy() {
    // Only the registered instance clears the reference; a duplicate being destroyed leaves the
    // first manager reachable.
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void LocalNotificationManager::Start() { StartCoroutine(StartRoutine()); }

void LocalNotificationManager::Update() { platform::LocalNotifications::Current().Update(); }

engine::Routine LocalNotificationManager::StartRoutine() {
    // The start-up scene reads the player state as it starts: one frame later it is there.
    co_await engine::NextFrame{};
    platform::LocalNotifications::Current().RequestPermission([](bool granted) {
        if (granted) {
            ScheduleAwayReminders();
        }
    });
    // Raised outside the permission callback, so restoring neither waits for the player's answer
    // nor depends on it.
    ScheduleRestoring().Raise();
}

void LocalNotificationManager::ScheduleAwayReminders() {
    // The first reminder takes message 1 or 2 at about even odds; the later one below has message
    // 3 to itself, so the two never show the same key.
    const char* firstMessage = engine::Random::value() < 0.5f ? AwayMessageKeys[0] : AwayMessageKeys[1];
    RegisterNotification(NotificationType::AwayForSomeDays, FirstAwayReminderDays * SecondsPerDay, AwayTitleKey,
                         firstMessage, {});
    RegisterNotification(NotificationType::AwayForSomeDays, SecondAwayReminderDays * SecondsPerDay, AwayTitleKey,
                         AwayMessageKeys[2], {});
}

void LocalNotificationManager::RegisterNotification(NotificationType notificationType, double delayTimeSeconds,
                                                    const std::string& titleKey, const std::string& messageKey,
                                                    const std::vector<std::string>& replaceStrings) {
    platform::LocalNotification notification;
    notification.id = engine::Random::Range(0, std::numeric_limits<int32_t>::max());
    if (notificationType == NotificationType::DailyReward) {
        // Only this type's id is remembered, so a new away or upgrade notification never cancels
        // an earlier one.
        if (_dailyRewardNotificationId) {
            platform::LocalNotifications::Current().Cancel(*_dailyRewardNotificationId);
        }
        _dailyRewardNotificationId = notification.id;
    }
    // The delay counts from now in UTC: 2 days become 172800 seconds, cast to the clock's own
    // ticks with any fraction of a tick dropped.
    notification.fireTime = engine::Clock::UtcNow() + std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                                                          std::chrono::duration<double>(delayTimeSeconds));
    // The texts are looked up now, so they are in the language current at scheduling; a key
    // without an entry gives an empty string.
    notification.title = LocalizationManager::GetLocalizedValue(titleKey, replaceStrings);
    notification.message = LocalizationManager::GetLocalizedValue(messageKey, replaceStrings);
    notification.ticker = "";
    notification.sound = true;
    notification.vibration = false;
    notification.light = true;
    notification.smallIcon = SmallIcon;
    notification.smallIconColor[0] = 0;
    notification.smallIconColor[1] = 0.5f;
    notification.smallIconColor[2] = 0;
    notification.smallIconColor[3] = 1;
    notification.largeIcon = LargeIcon;
    // A failure is logged and goes no further, so a first away reminder that fails does not keep
    // the second from being registered.
    try {
        platform::LocalNotifications::Current().Schedule(notification);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(FailureLog) + e.what());
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    LocalNotificationManager::ResetStatics();
}};
} // namespace
