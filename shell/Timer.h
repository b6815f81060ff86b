#pragma once
#include <chrono>
#include <functional>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "shell/LocalizeRtlText.h"

// A countdown to a local date-time with a localized remaining-time text.
class Timer : public engine::Component {
public:
    static constexpr const char* DaysAndHoursKey = "remaining_time_1";

    void Initialize(engine::Clock::TimePoint endDateTime, std::function<void()> onTimerEnd);
    void StartTimer();
    void Disable();
    // Time left by the clock (zero once the end has passed).
    std::chrono::seconds RemainingTime() const;

    // "hh:mm:ss" of a span under a day.
    static std::string FormatHoursMinutesSeconds(std::chrono::seconds span);

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _timerObject;
    engine::Ref<LocalizeRtlText> _remainingTimeLocalize;

private:
    void OnEnable() override;
    engine::Routine Countdown();
    void ShowRemainingTime();

    const engine::WaitForSeconds _waitForOneSecond{1};
    std::chrono::seconds _remainingTime{0};
    engine::RoutineHandle _timerRoutine;
    engine::Clock::TimePoint _endDateTime{};
    std::function<void()> _onTimerEnd;
    bool _isInitialized = false;
};
