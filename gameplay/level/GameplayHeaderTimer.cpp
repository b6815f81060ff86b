/*
 * Runs the level's countdown as a coroutine that redraws the dial, text and warning once per
 * frame. Initialize and IncreaseTime set the times and then restart that coroutine, so a single
 * countdown is running at a time. The remaining time drives the text, and its share of
 * _circularTimerMaxTime drives the dial and the warning.
 */
#include "gameplay/level/GameplayHeaderTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Time.h"
#include "engine/Tweens.h"
#include "gameplay/tutorial/TutorialManager.h"

using namespace engine;

void GameplayHeaderTimer::Start() {
    if (_timerHandleRectTransform) {
        _timerHandleRectTransform->transform().localEulerAngles.z = 0;
    }
    if (_timerRedBackImage) {
        _timerRedBackImage->color = Color{1, 1, 1, 0};
    }
}

void GameplayHeaderTimer::Initialize(int32_t initialTime, std::function<void()> onTimeFinishAction) {
    _totalTime = _circularTimerMaxTime = _remainingTime = static_cast<float>(initialTime);
    _onTimeFinishAction = std::move(onTimeFinishAction);
    RunCountdown();
}

void GameplayHeaderTimer::IncreaseTime(float seconds) {
    StopCoroutine(_countdown);
    _totalTime += seconds;
    _remainingTime += seconds;
    _circularTimerMaxTime = std::max(_circularTimerMaxTime, _remainingTime + seconds);
    RunCountdown();
}

int32_t GameplayHeaderTimer::TotalTime() const { return static_cast<int32_t>(std::ceil(_totalTime)); }

void GameplayHeaderTimer::RunCountdown() {
    StopCoroutine(_countdown);
    _countdown = StartCoroutine(Countdown());
}

Routine GameplayHeaderTimer::Countdown() {
    while (true) {
        // Drawn before the test for the end, so "00:00" is on screen when the callback runs.
        UpdateDisplay();
        if (_remainingTime <= 0) {
            if (_onTimeFinishAction) {
                _onTimeFinishAction();
            }
            co_return;
        }
        auto* tutorials = TutorialManager::Instance;
        if (tutorials && !tutorials->IsGameplayTimeAdvanceEnabled()) {
            co_await WaitUntil{[] {
                // Looked up again on each test, because the tutorial manager may go away during
                // the wait; the countdown then goes on.
                auto* t = TutorialManager::Instance;
                return !t || t->IsGameplayTimeAdvanceEnabled();
            }};
        }
        _remainingTime -= Time::deltaTime();
        co_await NextFrame{};
    }
}

std::string GameplayHeaderTimer::FormatTime(int32_t seconds) {
    seconds = std::max(0, seconds);
    // Large enough for any int32_t: at most 8 digits of minutes, a colon, 2 digits and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void GameplayHeaderTimer::UpdateDisplay() {
    if (_remainingTimeText) {
        // Rounded up, so 59.2 seconds reads "01:00" and zero appears only when the time is really
        // over.
        _remainingTimeText->text = FormatTime(static_cast<int32_t>(std::ceil(_remainingTime)));
    }
    const float share = _circularTimerMaxTime > 0 ? _remainingTime / _circularTimerMaxTime : 0.0f;
    if (_timerHandleRectTransform) {
        // With 30 of 120 seconds left the share is 0.25 and the angle -270; the warning starts at
        // this same point.
        _timerHandleRectTransform->transform().localEulerAngles.z = (1 - share) * -360.0f;
    }
    if (_remainingTime <= WarningShare * _circularTimerMaxTime) {
        // The endless tween stays active until killed, so this test keeps later frames from
        // starting another.
        if (!_warningTween.IsActive() && _timerRedBackImage) {
            Image& image = *_timerRedBackImage;
            _warningTween = Tweens::ToAlpha([&image] { return image.color; },
                                            [&image](const Color& c) { image.color = c; }, 1.0f,
                                            WarningFadeSeconds, &image)
                                .SetEase(Ease::InOutQuad)
                                .SetLoops(-1, LoopType::Yoyo);
        }
    } else {
        // Added time can lift the share above the warning limit again, which ends the blinking.
        StopWarning();
    }
}

void GameplayHeaderTimer::StopWarning() {
    if (_warningTween.IsActive()) {
        _warningTween.Kill();
        if (_timerRedBackImage) {
            // Killing the tween leaves the alpha wherever it was, so the red is cleared by hand.
            _timerRedBackImage->color = Color{1, 1, 1, 0};
        }
    }
}
