/*
 * Records the outcome of one level as a gameplay action: which level it was, then the stars,
 * money, tip and XP as separate amounts.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "Models/GameplayActionBase.h"
#include "Models/GeneralResources.h"
#include "Models/RecordFields.h"
#include "Models/Stage.h"

namespace Pelmora::Models {

// A level finished; `ExtraRewards` is null when no star was won.
struct FinishLevel final : GameplayActionBase {
    // Eighth in the `GameplayActionUnion` list, hence 7.
    static constexpr int32_t Key = 7;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::Stage Stage{};
    int32_t LevelNumber{};
    int32_t GainedStars{};
    int32_t GainedMoney{};
    int32_t GainedTip{};
    int32_t GainedXP{};
    // Check for null before reading, since a run without stars has no value here.
    std::optional<Models::GeneralResources> ExtraRewards;
};
PELMORA_DERIVED_RECORD(FinishLevel, GameplayActionBase, Stage, LevelNumber, GainedStars, GainedMoney,
                       GainedTip, GainedXP, ExtraRewards);

} // namespace Pelmora::Models
