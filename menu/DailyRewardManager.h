#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/DailyRewardConfig.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "menu/DailyRewardDay.h"
#include "shell/Popup.h"

// The daily-reward calendar: the server decides at login which day the player has won;
// the menu credits it, shows the calendar once per login and remembers when the next one
// is due, for the reminder and for the no-internet popup of a player who is offline then.
class DailyRewardManager : public engine::Component {
public:
    static constexpr const char* NextDailyRewardDateTimeKey = "NextDailyRewardDateTime";
    static constexpr const char* NotificationTitleKey = "notification_daily_reward_title";
    static constexpr const char* NotificationMessageKey = "notification_daily_reward_message";
    static constexpr float AnimationDelaySeconds = 0.1f;
    static constexpr float AnimationDurationSeconds = 2;

    // This login's won day (-1: none, or shown already).
    static inline int32_t WonDailyRewardIndex = -1;
    // The calendar of the player's group (none before the first login).
    static std::optional<Pelmora::Models::DailyRewardConfig> DailyRewardConfig();
    // Takes the won day of the latest login from what the login handed over (once per login).
    static void TakeLoginReward();

    // The one daily reminder. The device's notification service is not part of the game
    // yet: the reminder is kept here, each registration replacing the one before.
    struct Reminder {
        engine::Clock::TimePoint due;
        std::string titleKey;
        std::string messageKey;
    };
    static inline std::optional<Reminder> ScheduledReminder;
    static void RegisterReminder(std::chrono::seconds delay);

    // Round-trip text of a UTC time ("2026-12-27T20:55:11.1234567Z") and back; none when
    // the text is no such time.
    static std::string FormatRoundTrip(engine::Clock::TimePoint time);
    static std::optional<engine::Clock::TimePoint> ParseRoundTrip(const std::string& text);

    // True while this login's calendar is still to show, or open.
    static bool IsPending();
    static void ResetStatics();

    // Set by the scene builder.
    engine::Ref<Popup> _dailyRewardPopup;
    engine::Ref<Popup> _dailyRewardNoInternetPopup;
    std::vector<engine::Ref<DailyRewardDay>> _dailyRewardDays;
    engine::Color _dayBGColor{0.62f, 0.62f, 0.62f, 1};
    engine::Color _coinRewardColor{0.6f, 0.6f, 0.6f, 1};

private:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    engine::Routine DailyRewardRoutine();
    void ShowCalendar(int32_t wonIndex, const std::vector<Pelmora::Models::GeneralResources>& rewards);

    static inline DailyRewardManager* _instance = nullptr;
};
