/*
 * Describes one step of a run's difficulty: which orders may come, how customers are timed and
 * when the next step is reached.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// One difficulty step of a festival run.
struct FoodFestivalDifficultyLevel {
    int32_t Level{};
    // Each inner list is one combination; {{1, 2}, {3}} holds two, the first with two entries and
    // the second with one.
    std::optional<std::vector<std::vector<int32_t>>> OrderTierCombinations;
    int32_t RequiredCustomersToBeServedToLevelUp{};
    float CustomerTime{};
    std::optional<std::vector<float>> CustomerServedBonusTimes;
    float CustomerServedBonusTipTime{};
    float TipMaxSeconds{};
    float OrderCompletionCustomerTimeIncrease{};
    float CustomerStepDuration{};
    float DelayVsCustomerChance{};
    // The type does not fix the number of entries, so check the length before indexing.
    std::optional<std::vector<int32_t>> DelayCustomerTimeInterval;
};
PELMORA_RECORD(FoodFestivalDifficultyLevel, Level, OrderTierCombinations,
               RequiredCustomersToBeServedToLevelUp, CustomerTime, CustomerServedBonusTimes,
               CustomerServedBonusTipTime, TipMaxSeconds, OrderCompletionCustomerTimeIncrease,
               CustomerStepDuration, DelayVsCustomerChance, DelayCustomerTimeInterval);

} // namespace Pelmora::Models
