#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

// Shows as many places of a kitchen equipment as its capacity in the level's table, and
// hides the equipment itself when it has none.
class KitchenEquipmentCapacitySetter : public engine::Component {
public:
    void Initialize();

    // Set by the scene builder.
    std::string _itemName;
    std::vector<engine::Ref<engine::GameObject>> _capacities;  // place objects

private:
    void Start() override;
};
