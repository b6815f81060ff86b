#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/Draggable.h"
#include "gameplay/kitchen/DropZone.h"

// An empty cake or cupcake mold on its tray: it takes the cake base (shown as the base
// picture of the mold's upgrade level) and then goes into the oven.
class PastryMold : public DropZone {
public:
    static constexpr const char* CakeBase = "CakeBase";

    void OnDrop(const ::FoodSet& foodSet) override;
    void ResetFoodSet();

    // Set by the scene builder.
    std::string _itemName;  // the mold's name: a food and an equipment
    engine::Ref<Draggable> _draggable;
    std::vector<engine::Ref<engine::GameObject>> _cakeBasesPerMoldLevel;

protected:
    void OnSwitchedOn() override;
};
