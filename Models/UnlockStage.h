/*
 * Records a stage purchase as a gameplay action that adds only the stage.
 */
#pragma once
#include <cstdint>

#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"
#include "Models/Stage.h"

namespace Pelmora::Models {

// A stage bought.
struct UnlockStage final : GameplayActionBase {
    // Key 0 requires the first place in a UnionCodec member list.
    static constexpr int32_t Key = 0;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::Stage Stage{};
};
PELMORA_DERIVED_RECORD(UnlockStage, GameplayActionBase, Stage);

} // namespace Pelmora::Models
