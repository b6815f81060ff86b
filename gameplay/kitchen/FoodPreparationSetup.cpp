/*
 * Turns an appliance's row in the level's equipment table into a preparation time and a usable
 * capacity, and tells whether the tutorial lets preparation time run.
 */
#include "gameplay/kitchen/FoodPreparationSetup.h"

#include <algorithm>

#include "engine/Log.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "state/GameplayStaticData.h"

FoodPreparationSetup FoodPreparationSetup::Read(const char* owner, const std::string& applianceName, size_t places) {
    const auto* stats = GameplayStaticData::KitchenEquipmentData().Find(applianceName);
    if (!stats) {
        engine::Log::Error(std::string(owner) + ": the equipment " + applianceName +
                           " is not in the level's equipment table; it prepares nothing");
        return {};
    }
    // A capacity of 4 with 3 places becomes 3 and is logged below; a capacity of 2 with 3 places
    // stays 2 and logs nothing.
    FoodPreparationSetup setup{stats->PrepTime, std::min<int32_t>(stats->Capacity, static_cast<int32_t>(places))};
    if (setup.capacity < stats->Capacity) {
        engine::Log::Error(std::string(owner) + ": " + applianceName + " has " + std::to_string(places) +
                           " places for a capacity of " + std::to_string(stats->Capacity));
    }
    return setup;
}

bool FoodPreparationSetup::GateOpen() {
    return !TutorialManager::Instance || TutorialManager::Instance->IsFoodPreparationApplianceAdvanceEnabled();
}
