/*
 * Counts down to an end time and calls back once it is reached. Initialize stores the end and
 * starts a coroutine if the object is active, else OnEnable starts it later. The coroutine
 * rewrites the text about once a second, then hides the timer and runs the callback.
 */
#include "shell/Timer.h"

#include <cstdio>

void Timer::Initialize(engine::Clock::TimePoint endDateTime, std::function<void()> onTimerEnd) {
    _endDateTime = endDateTime;
    _onTimerEnd = std::move(onTimerEnd);
    _isInitialized = true;
    if (gameObject().activeInHierarchy()) {
        StartTimer();
    }
    // A countdown that has already ended (its end time was past) stays hidden.
    if (_timerObject && _isInitialized) {
        _timerObject->SetActive(true);
    }
}

void Timer::StartTimer() {
    // Stops the previous countdown first, so that two never run side by side and report the end
    // twice.
    if (_timerRoutine) {
        StopCoroutine(_timerRoutine);
    }
    _timerRoutine = StartCoroutine(Countdown());
}

void Timer::OnEnable() {
    if (_isInitialized) {
        StartTimer();
    }
}

void Timer::Disable() {
    if (_timerObject) {
        _timerObject->SetActive(false);
    }
}

std::chrono::seconds Timer::RemainingTime() const {
    auto now = engine::Clock::LocalNow();
    if (_endDateTime <= now) {
        return std::chrono::seconds{0};
    }
    // Whole seconds, rounded down: 1.9 seconds left gives 1, and less than one second gives 0,
    // which ends the countdown.
    return std::chrono::duration_cast<std::chrono::seconds>(_endDateTime - now);
}

engine::Routine Timer::Countdown() {
    _remainingTime = RemainingTime();
    while (_remainingTime > std::chrono::seconds{0}) {
        ShowRemainingTime();
        co_await _waitForOneSecond;
        // By the clock, so that late frames and time away from the app do not make the
        // countdown lag behind the real end.
        _remainingTime = RemainingTime();
    }
    _timerRoutine = {};
    _isInitialized = false;
    // The state is cleared and the callback copied before the call, so the callback may call
    // Initialize for a new countdown, which replaces _onTimerEnd.
    auto onEnd = _onTimerEnd;
    if (_timerObject) {
        _timerObject->SetActive(false);
    }
    if (onEnd) {
        onEnd();
    }
}

std::string Timer::FormatHoursMinutesSeconds(std::chrono::seconds span) {
    long long total = span.count();
    char text[32];
    // 3725 seconds gives "01:02:05". Hours wrap at 24, so whole days are not shown.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", (total / 3600) % 24, (total / 60) % 60, total % 60);
    return text;
}

void Timer::ShowRemainingTime() {
    if (_remainingTime <= std::chrono::seconds{0} || !_remainingTimeLocalize) {
        return;
    }
    long long total = _remainingTime.count();
    long long days = total / 86400;
    if (days >= 1) {
        // 183600 seconds is 51 hours, shown as 2 days and 51 % 24 = 3 hours.
        _remainingTimeLocalize->SetKey(DaysAndHoursKey, {std::to_string(days), std::to_string((total / 3600) % 24)});
    } else {
        _remainingTimeLocalize->SetText(FormatHoursMinutesSeconds(_remainingTime));
    }
}
