#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Tween.h"

// The level's countdown: a clock dial and an "mm:ss" text, with a red warning in the last
// quarter. It stops while a tutorial holds the game's time and calls back once at 0.
class GameplayHeaderTimer : public engine::Component {
public:
    static constexpr float WarningShare = 0.25f;
    static constexpr float WarningFadeSeconds = 0.5f;

    void Initialize(int32_t initialTime, std::function<void()> onTimeFinishAction);
    // Adds seconds to a running countdown (the festival's time bonuses).
    void IncreaseTime(float seconds);
    int32_t TotalTime() const;

    float remainingTime() const { return _remainingTime; }
    float circularTimerMaxTime() const { return _circularTimerMaxTime; }
    bool IsWarningShown() const { return _warningTween.IsActive(); }

    // "mm:ss" of whole seconds (75 -> "01:15").
    static std::string FormatTime(int32_t seconds);

    // Set by the scene builder.
    engine::Ref<engine::Image> _timerRedBackImage;
    engine::Ref<engine::RectTransform> _timerHandleRectTransform;
    engine::Ref<engine::Text> _remainingTimeText;  // may be empty

private:
    void Start() override;
    engine::Routine Countdown();
    void RunCountdown();
    void UpdateDisplay();
    void StopWarning();

    float _totalTime = 0;
    float _circularTimerMaxTime = 0;
    float _remainingTime = 0;
    std::function<void()> _onTimeFinishAction;
    engine::RoutineHandle _countdown;
    engine::TweenHandle _warningTween;
};
