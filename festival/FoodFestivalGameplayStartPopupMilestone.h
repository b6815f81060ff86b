#pragma once
#include "Models/FoodFestivalMilestone.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "shell/LocalizeRtlText.h"

// One row of the run's start popup: a milestone's customers to serve and its picture.
class FoodFestivalGameplayStartPopupMilestone : public engine::Component {
public:
    static constexpr const char* CustomerTargetKey = "food_festival_milestone";

    void Initialize(const Pelmora::Models::FoodFestivalMilestone& milestone);

    // Set by the scene builder.
    engine::Ref<LocalizeRtlText> _customerTargetText;
    engine::Ref<engine::Image> _customerTargetImage;
};
