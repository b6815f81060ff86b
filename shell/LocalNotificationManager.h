#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Signal.h"

// The system notifications of the game: reminders for a player who stays away, the daily
// reward and finished restaurant-item upgrades. Lives from the start-up scene on.
//
// Each start cancels everything scheduled earlier (by this run or an earlier one), then,
// once the start-up has read the player state, asks for the permission to post, sets the
// two away reminders anew and asks the features to register again what is still running
// (a restaurant upgrade that finishes later keeps its notification).
class LocalNotificationManager : public engine::Component {
public:
    enum class NotificationType : int32_t { AwayForSomeDays = 0, UpgradeFinish = 1, DailyReward = 2 };

    static constexpr const char* AwayTitleKey = "notification_away_for_some_days_title";
    static constexpr const char* AwayMessageKeys[] = {"notification_away_for_some_days_message_1",
                                                      "notification_away_for_some_days_message_2",
                                                      "notification_away_for_some_days_message_3"};
    static constexpr double FirstAwayReminderDays = 2;
    static constexpr double SecondAwayReminderDays = 10;
    static constexpr const char* FailureLog = "Failed sending local notification: ";

    static inline engine::Ref<LocalNotificationManager> Instance;

    // Title and message are the keys' texts in the current language with `replaceStrings`.
    // One daily-reward notification is kept: a new one replaces the one scheduled before
    // (its due time moves with each claim).
    static void RegisterNotification(NotificationType notificationType, double delayTimeSeconds,
                                     const std::string& titleKey, const std::string& messageKey,
                                     const std::vector<std::string>& replaceStrings);

    // Raised once a process, after the start's cancel-all, once the player state is read.
    // Order 0: the restaurant registers its running upgrades again.
    static engine::Signal<>& ScheduleRestoring();

    static void ResetStatics();

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    engine::Routine StartRoutine();
    static void ScheduleAwayReminders();

    static inline std::optional<int32_t> _dailyRewardNotificationId;
};
