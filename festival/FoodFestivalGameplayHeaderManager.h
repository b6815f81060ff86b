#pragma once
#include <cstdint>
#include <vector>

#include "Models/FoodFestivalMilestone.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "festival/FoodFestivalGameplayHeaderMilestone.h"
#include "gameplay/level/GameplayHeaderTimer.h"
#include "shell/ParticlesManager.h"

// The festival run's header: the countdown, the served customers and a bar on which each
// milestone sits at its share of the last one. Bonus seconds fly in as a time particle;
// when it lands the bar, the count and the countdown move on and reached milestones light
// up. It slides in at the run's start and out at its end, and says when the countdown ends
// (`onTimeOver`).
class FoodFestivalGameplayHeaderManager : public engine::Component {
public:
    static constexpr float SlideInSeconds = 1.0f;
    static constexpr float SlideOutSeconds = 0.5f;
    static constexpr float FillSeconds = 0.5f;

    // Starts the countdown of `seconds` and places the markers of `milestones`.
    void Initialize(int32_t seconds, const std::vector<Pelmora::Models::FoodFestivalMilestone>& milestones);
    // Bonus seconds from `start`; a served customer's bonus also counts on the bar. Nothing
    // at all for 0 s.
    void IncreaseTime(float seconds, bool isCustomerServed, engine::Vector3 start);
    void MoveUp();
    // Every second the countdown has granted (the first ones and each bonus), rounded up.
    int32_t TotalTime() const;

    // Served customers counted on the bar (those that brought seconds).
    int32_t servedCustomerCount() const { return _servedCustomerCount; }
    GameplayHeaderTimer* timer() const { return _timer.get(); }

    // Raised once each time the countdown reaches 0.
    engine::Event<> onTimeOver;

    // Set by the scene builder.
    engine::Ref<ParticlesManager> _particlesManager;
    engine::Ref<GameplayHeaderTimer> _timer;
    engine::Ref<engine::Text> _servedCustomersText;
    engine::Ref<engine::Image> _servedCustomersBar;
    std::vector<engine::Ref<FoodFestivalGameplayHeaderMilestone>> _milestones;
    engine::Ref<engine::RectTransform> _rectTransform;

private:
    void Start() override;
    void OnTimeParticleArrived(float seconds);
    void UpdateMilestones();
    float PanelHeight() const;
    float BarShare() const;

    int32_t _servedCustomerCount = 0;
    std::vector<int32_t> _milestonesRequiredCustomer;
    engine::TweenHandle _fillTween;
};
