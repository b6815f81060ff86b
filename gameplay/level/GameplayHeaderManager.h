#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "gameplay/level/GameplayHeaderTimer.h"
#include "gameplay/level/LevelResult.h"
#include "shell/LocalizeRtlText.h"
#include "shell/ParticlesManager.h"

// The level's header: the player's experience level, the customers still to come, the
// coins earned on a bar with a star mark per coin target, and the countdown. It slides in
// when the level starts and out when it ends. It counts nothing: it shows the level loop's
// result as it changes, and says when the countdown ends (`onTimeFinished`).
class GameplayHeaderManager : public engine::Component {
public:
    static constexpr const char* MaxLevelXPKey = "header_xp_max_level";
    static constexpr float SlideInSeconds = 1.0f;
    static constexpr float SlideOutSeconds = 0.5f;
    static constexpr float FillSeconds = 0.5f;

    void Initialize(int32_t customerCount, int32_t time);
    // The level's result changed: coins gained fly from the customer's money and are shown
    // when they arrive; coins lost are shown at once.
    void OnResultChanged(const LevelResult& result, const LevelResultChange& change);
    void IncreaseIncomeCoin(engine::Vector3 start, const LevelResult& result);
    void DecreaseIncomeCoin(const LevelResult& result);
    void DecreaseRemainingCustomersCount();
    void MoveUp();

    // The bar's fill for the shown income: each target's mark is reached exactly at the target.
    float GetFillAmount() const;
    // The income of the result last received (shown once its coins have arrived).
    int32_t currentLevelTotalIncome() const { return _result.Income(); }
    int32_t remainingCustomersCount() const { return _remainingCustomersCount; }
    GameplayHeaderTimer* timer() const { return _timer.get(); }

    // Raised once when the countdown reaches 0.
    engine::Event<> onTimeFinished;

    // Set by the scene builder.
    engine::Ref<ParticlesManager> _particlesManager;
    engine::Ref<GameplayHeaderTimer> _timer;
    engine::Ref<engine::Text> _remainingCustomersText;
    engine::Ref<engine::Text> _incomeCoinText;
    engine::Ref<engine::Image> _incomeCoinBar;
    std::vector<engine::Ref<engine::GameObject>> _stars;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<LocalizeRtlText> _xpText;
    engine::Ref<engine::Image> _xpBar;
    engine::Ref<engine::RectTransform> _rectTransform;
    std::array<float, 3> _starPositionOnBar{0.65f, 0.825f, 1.0f};

private:
    void Start() override;
    void ShowIncome();
    void TweenBarAndStars();
    void UpdateStars();
    float PanelHeight() const;

    LevelResult _result;
    // Kept as a number: the shown text may be in Persian digits.
    int32_t _remainingCustomersCount = 0;
    engine::TweenHandle _fillTween;
};
