/*
 * Ties a customer count to a pool of possible rewards, with a reward count and guaranteed numbers
 * of rare and epic materials.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/FoodFestivalMilestoneReward.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A festival run milestone and its rewards.
struct FoodFestivalMilestone {
    int32_t RequiredCustomers{};
    std::optional<std::string> ImageUrl;
    int32_t RewardsCount{};
    int32_t GuaranteedRareRawMaterials{};
    int32_t GuaranteedEpicRawMaterials{};
    // These are candidates with chances and amount ranges, not the granted rewards.
    std::optional<std::vector<Models::FoodFestivalMilestoneReward>> Rewards;
};
PELMORA_RECORD(FoodFestivalMilestone, RequiredCustomers, ImageUrl, RewardsCount, GuaranteedRareRawMaterials,
               GuaranteedEpicRawMaterials, Rewards);

} // namespace Pelmora::Models
