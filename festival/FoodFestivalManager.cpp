#include "festival/FoodFestivalManager.h"

#include <algorithm>
#include <set>

#include "Networking/ServerTimeManager.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "state/PlayerPrefsManager.h"

using namespace Pelmora::Models;

std::string FoodFestivalManager::ValidationError(const FoodFestival& festival) {
    if (!festival.EndDateTimeString) return "no end time";
    if (!festival.FoodFestivalConfig) return "no config";
    const FoodFestivalConfig& config = *festival.FoodFestivalConfig;
    if (!config.RawMaterials || !config.Dishes || !config.OrderTiers || !config.ItemsInitialLevels)
        return "raw materials, dishes, order tiers or item levels missing";
    if (!config.DifficultyLevels || config.DifficultyLevels->empty()) return "no difficulty level";
    if (!config.Milestones || config.Milestones->empty()) return "no milestone";
    if (config.Milestones->back().RequiredCustomers <= 0) return "the last milestone needs no customers";
    if (!config.AdditionalTimeAfterLossOffers || config.AdditionalTimeAfterLossOffers->empty())
        return "no additional-time offer";

    std::set<int32_t> rawMaterialIds;
    for (const FoodFestivalRawMaterial& rawMaterial : *config.RawMaterials) rawMaterialIds.insert(rawMaterial.Id);
    for (const FoodFestivalDish& dish : *config.Dishes) {
        for (const FoodFestivalRawMaterialCount& need : dish.RequiredRawMaterials.value_or(
                 std::vector<FoodFestivalRawMaterialCount>{})) {
            if (!rawMaterialIds.contains(need.Id))
                return "dish " + std::to_string(dish.Id) + " needs unknown raw material " + std::to_string(need.Id);
        }
    }

    std::set<int32_t> tiersWithOrders;
    for (const FoodFestivalOrderTier& tier : *config.OrderTiers) {
        if (tier.Orders && !tier.Orders->empty()) tiersWithOrders.insert(tier.Tier);
    }
    for (const FoodFestivalDifficultyLevel& level : *config.DifficultyLevels) {
        const std::string name = "difficulty level " + std::to_string(level.Level);
        if (level.Level < 0) return name + " has a negative number";
        if (!level.CustomerServedBonusTimes || level.CustomerServedBonusTimes->empty())
            return name + " has no served bonus times";
        if (!level.DelayCustomerTimeInterval || level.DelayCustomerTimeInterval->size() < 2)
            return name + " has no pause interval";
        if ((*level.DelayCustomerTimeInterval)[0] > (*level.DelayCustomerTimeInterval)[1])
            return name + " has a pause interval upside down";
        if (!level.OrderTierCombinations || level.OrderTierCombinations->empty())
            return name + " has no order tier combination";
        for (const std::vector<int32_t>& combination : *level.OrderTierCombinations) {
            if (combination.empty()) return name + " has an empty order tier combination";
            for (int32_t tier : combination) {
                if (!tiersWithOrders.contains(tier)) return name + " uses tier " + std::to_string(tier) + " without orders";
            }
        }
    }
    return {};
}

bool FoodFestivalManager::IsFestivalHeldAndRunning(engine::Clock::TimePoint now) {
    if (!FoodFestivalData) return false;
    try {
        return FoodFestivalData->EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient) > now;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

bool FoodFestivalManager::IsFestivalHeldAndRunning() { return IsFestivalHeldAndRunning(engine::Clock::LocalNow()); }

const FoodFestivalRawMaterial* FoodFestivalManager::FindRawMaterial(int32_t id) {
    if (!FoodFestivalData || !FoodFestivalData->FoodFestivalConfig || !FoodFestivalData->FoodFestivalConfig->RawMaterials)
        return nullptr;
    for (const FoodFestivalRawMaterial& rawMaterial : *FoodFestivalData->FoodFestivalConfig->RawMaterials) {
        if (rawMaterial.Id == id) return &rawMaterial;
    }
    return nullptr;
}

int32_t FoodFestivalManager::InventoryCount(int32_t rawMaterialId) {
    for (const FoodFestivalRawMaterialCount& entry : RawMaterialsRemainingCount) {
        if (entry.Id == rawMaterialId) return entry.Count;
    }
    return 0;
}

void FoodFestivalManager::OnFinishRun(const std::vector<FoodFestivalRawMaterialCount>& rawMaterialRewards,
                                      int32_t servedCustomers) {
    for (const FoodFestivalRawMaterialCount& reward : rawMaterialRewards) {
        auto entry = std::find_if(RawMaterialsRemainingCount.begin(), RawMaterialsRemainingCount.end(),
                                  [&](const FoodFestivalRawMaterialCount& held) { return held.Id == reward.Id; });
        if (entry != RawMaterialsRemainingCount.end()) {
            entry->Count += reward.Count;
        } else {
            RawMaterialsRemainingCount.push_back(reward);
        }
        ++_unseenRawMaterialsCount;
    }
    for (FoodFestivalRawMaterialCount& entry : RawMaterialsRemainingCount) {
        if (const FoodFestivalRawMaterial* rawMaterial = FindRawMaterial(entry.Id)) {
            entry.Count = std::min(entry.Count, rawMaterial->Capacity);
        }
    }
    HighscoreServedCustomers = std::max(HighscoreServedCustomers, servedCustomers);
    // The inventory and the high score are one step of the run's end.
    engine::PlayerPrefsBatch batch;
    PlayerPrefsManager::SetJson(RawMaterialsRemainingCountKey, RawMaterialsRemainingCount);
    PlayerPrefsManager::SetInt(HighscoreServedCustomersKey, HighscoreServedCustomers);
}

void FoodFestivalManager::ResetStatics() {
    Instance = nullptr;
    IsEventActive = false;
    FoodFestivalData.reset();
    RawMaterialsRemainingCount.clear();
    MadeDishesIds.clear();
    HighscoreServedCustomers = 0;
    _isEventStartPopupShown = false;
    _unseenRawMaterialsCount = 0;
}

namespace {
const engine::StaticReset resetStatics{[] { FoodFestivalManager::ResetStatics(); }};
}
