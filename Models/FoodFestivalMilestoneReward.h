/*
 * Describes a possible reward by type, chance and amount range.
 */
#pragma once
#include <cstdint>

#include "Models/FoodFestivalMilestoneRewardType.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// One weighted reward of a milestone.
struct FoodFestivalMilestoneReward {
    // Starts as 0, which is no member, so `IsEnumMember` is false until a type is set.
    Models::FoodFestivalMilestoneRewardType RewardType{};
    float Chance{};
    int32_t MinAmount{};
    int32_t MaxAmount{};
};
PELMORA_RECORD(FoodFestivalMilestoneReward, RewardType, Chance, MinAmount, MaxAmount);

} // namespace Pelmora::Models
