#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "gameplay/kitchen/CookingAppliance.h"

// The bread furnace: a tap bakes a batch of bread when the furnace is empty.
class KababiFurnace : public engine::Component {
public:
    static constexpr int32_t BreadCookable = 0;

    void OnFurnaceClick();

    // Set by the scene builder.
    engine::Ref<CookingAppliance> _furnace;
};
