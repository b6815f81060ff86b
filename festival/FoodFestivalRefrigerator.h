#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "festival/FoodFestivalRawMaterial.h"
#include "shell/Popup.h"

// The raw-material inventory: one placed cell per raw material of the festival, in the
// festival's order, each with what is held over its capacity.
class FoodFestivalRefrigerator : public engine::Component {
public:
    void OnFoodFestivalMenuRefrigeratorButtonClick();

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    std::vector<engine::Ref<FoodFestivalRawMaterial>> _rawMaterials;
};
