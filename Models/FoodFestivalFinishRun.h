/*
 * Reports a finished run as one gameplay action, combining its statistics with rewards already
 * settled as concrete amounts rather than chances.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Models/FoodFestivalRawMaterialCount.h"
#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A festival run finished, with the rewards generated for it.
struct FoodFestivalFinishRun final : GameplayActionBase {
    // Last of the fourteen types in the `GameplayActionUnion` list, hence 13.
    static constexpr int32_t Key = 13;
    int32_t UnionKey() const noexcept override { return Key; }

    int32_t FestivalID{};
    int32_t ServedCustomers{};
    int32_t TotalTime{};
    int32_t UsedAdditionalTimeOfferCount{};
    // Holds only materials; coins and gems have their own fields below.
    std::optional<std::vector<Models::FoodFestivalRawMaterialCount>> RawMaterialRewards;
    int32_t CoinReward{};
    int32_t GemReward{};
};
PELMORA_DERIVED_RECORD(FoodFestivalFinishRun, GameplayActionBase, FestivalID, ServedCustomers, TotalTime,
                       UsedAdditionalTimeOfferCount, RawMaterialRewards, CoinReward, GemReward);

} // namespace Pelmora::Models
