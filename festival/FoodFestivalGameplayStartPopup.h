#pragma once
#include <functional>
#include <vector>

#include "Models/FoodFestivalMilestone.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "festival/FoodFestivalGameplayStartPopupMilestone.h"
#include "shell/Popup.h"

// The popup before a festival run's customers come: the run's milestones, a row each. It
// bobs for a fixed time, calls back and closes by itself.
class FoodFestivalGameplayStartPopup : public engine::Component {
public:
    static constexpr float BobHeight = 20;
    static constexpr float BobSeconds = 1.5f;

    void Initialize(const std::vector<Pelmora::Models::FoodFestivalMilestone>& milestones,
                    std::function<void()> onComplete);

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    engine::Ref<engine::RectTransform> _panelRectTransform;
    std::vector<engine::Ref<FoodFestivalGameplayStartPopupMilestone>> _milestones;
};
