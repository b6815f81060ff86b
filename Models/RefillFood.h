#pragma once
#include <cstdint>

#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"
#include "Models/Stage.h"

namespace Pelmora::Models {

// The stage's refillable food refilled for gems.
struct RefillFood final : GameplayActionBase {
    static constexpr int32_t Key = 4;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::Stage Stage{};
};
PELMORA_DERIVED_RECORD(RefillFood, GameplayActionBase, Stage);

} // namespace Pelmora::Models
