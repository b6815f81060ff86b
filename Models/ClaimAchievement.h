/*
 * Records a claim by achievement ID alone; the reward's contents are not part of the action.
 */
#pragma once
#include <cstdint>

#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// An achievement's reward claimed.
struct ClaimAchievement final : GameplayActionBase {
    // Tenth in the `GameplayActionUnion` list, hence 9.
    static constexpr int32_t Key = 9;
    int32_t UnionKey() const noexcept override { return Key; }

    int32_t AchievementID{};
};
PELMORA_DERIVED_RECORD(ClaimAchievement, GameplayActionBase, AchievementID);

} // namespace Pelmora::Models
