/*
 * Records a claim by stage and task ID together, without the reward's contents.
 */
#pragma once
#include <cstdint>

#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"
#include "Models/Stage.h"

namespace Pelmora::Models {

// A stage task's reward claimed.
struct ClaimTask final : GameplayActionBase {
    // Eleventh in the `GameplayActionUnion` list, hence 10.
    static constexpr int32_t Key = 10;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::Stage Stage{};
    int32_t TaskID{};
};
PELMORA_DERIVED_RECORD(ClaimTask, GameplayActionBase, Stage, TaskID);

} // namespace Pelmora::Models
