#pragma once
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/kitchen/DropZone.h"

// An oven that bakes one filled mold at a time; its door opens while a mold hovers over
// it. It takes no other mold until it is emptied and switched on again.
class PastryOven : public DropZone {
public:
    static constexpr const char* CakeMold = "CakeMold";
    static constexpr const char* CupcakeMold = "CupcakeMold";
    static constexpr int32_t CakeCookable = 0;
    static constexpr int32_t CupcakeCookable = 1;

    void OnDrop(const ::FoodSet& foodSet) override;
    void ShowVisibleChangeOnPointerEnter() override;
    void ShowVisibleChangeOnPointerExit() override;
    void SetDoorObjectsActivationState(bool canDrop);

    // Set by the scene builder.
    engine::Ref<CookingAppliance> _cookingAppliance;
    engine::Ref<engine::GameObject> _doorClosed;
    engine::Ref<engine::GameObject> _doorOpen;
};
