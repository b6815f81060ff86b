/*
 * Each search walks a station's list in order and takes the first entry that fits, so the order of
 * the list is the order of filling. Nothing is stored here: an object's active flag is the record
 * of whether a place is taken. Empty references are skipped, and a null result tells the caller
 * that nothing was changed.
 */
#include "gameplay/kitchen/StationPatterns.h"

#include <algorithm>

#include "engine/Log.h"
#include "state/GameplayStaticData.h"

namespace StationPatterns {

CookingAppliance* StartOnFreeAppliance(const std::vector<engine::Ref<CookingAppliance>>& appliances,
                                       int32_t cookableIndex, ShownTest shown) {
    for (const auto& appliance : appliances) {
        if (!appliance) {
            continue;
        }
        const engine::GameObject& object = appliance->gameObject();
        // An appliance switched on under a hidden parent passes with OwnFlag and fails with
        // InScene.
        const bool isShown = shown == ShownTest::OwnFlag ? object.activeSelf() : object.activeInHierarchy();
        if (isShown && !appliance->IsOccupied()) {
            appliance->StartCooking(cookableIndex);
            return appliance.get();
        }
    }
    return nullptr;
}

engine::GameObject* FillFreePlace(const std::vector<engine::Ref<engine::GameObject>>& places) {
    for (const auto& place : places) {
        if (!place || place->activeSelf()) {
            continue;
        }
        engine::GameObject* plate = place->parent();
        // A place without a parent skips this test and can be filled.
        if (plate && !plate->activeInHierarchy()) {
            continue;
        }
        place->SetActive(true);
        return place.get();
    }
    return nullptr;
}

void ShowCapacityBatch(const std::vector<engine::Ref<engine::GameObject>>& items, const std::string& equipmentName,
                       const std::string& owner) {
    const auto* stats = GameplayStaticData::KitchenEquipmentData().Find(equipmentName);
    if (!stats) {
        engine::Log::Error(owner + ": the equipment " + equipmentName + " is not in the level's equipment table");
        return;
    }
    // A negative capacity becomes 0 before the cast, which would otherwise turn it into a huge
    // size.
    const size_t capacity = static_cast<size_t>(std::max(0, stats->Capacity));
    if (capacity > items.size()) {
        engine::Log::Error(owner + ": " + std::to_string(items.size()) + " places for a capacity of " +
                           std::to_string(capacity) + " of " + equipmentName);
    }
    // Items past the capacity are left as they are, not hidden: 3 of 5 shows indexes 0 to 2. A
    // capacity of 5 with 3 items shows all 3.
    for (size_t i = 0; i < std::min(capacity, items.size()); ++i) {
        Show(items[i], true);
    }
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const auto& object : objects) {
        Show(object, shown);
    }
}

} // namespace StationPatterns
