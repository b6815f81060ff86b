/*
 * Reads the equipment's capacity when it starts and switches its place objects on or off to match;
 * equipment missing from the table counts as capacity 0.
 */
#include "gameplay/kitchen/KitchenEquipmentCapacitySetter.h"

#include <algorithm>

#include "engine/Log.h"
#include "state/GameplayStaticData.h"

void KitchenEquipmentCapacitySetter::Start() { Initialize(); }

void KitchenEquipmentCapacitySetter::Initialize() {
    const auto* stats = GameplayStaticData::KitchenEquipmentData().Find(_itemName);
    if (!stats) {
        engine::Log::Error("KitchenEquipmentCapacitySetter: the equipment " + _itemName +
                           " is not in the level's equipment table; it is hidden");
    }
    const int32_t capacity = stats ? stats->Capacity : 0;
    // Raised to 0 before the cast, since a negative capacity would turn into a huge unsigned
    // number and log a false shortage.
    if (static_cast<size_t>(std::max(0, capacity)) > _capacities.size()) {
        engine::Log::Error("KitchenEquipmentCapacitySetter: " + _itemName + " has " +
                           std::to_string(_capacities.size()) + " places for a capacity of " +
                           std::to_string(capacity));
    }
    for (size_t i = 0; i < _capacities.size(); ++i) {
        if (_capacities[i]) {
            // A capacity of 2 with 4 places shows indexes 0 and 1 and hides 2 and 3.
            _capacities[i]->SetActive(static_cast<int32_t>(i) < capacity);
        }
    }
    if (capacity <= 0) {
        gameObject().SetActive(false);
    }
}
