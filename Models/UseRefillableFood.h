#pragma once
#include <cstdint>

#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"
#include "Models/Stage.h"

namespace Pelmora::Models {

// One refillable food used in a level.
struct UseRefillableFood final : GameplayActionBase {
    static constexpr int32_t Key = 6;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::Stage Stage{};
};
PELMORA_DERIVED_RECORD(UseRefillableFood, GameplayActionBase, Stage);

} // namespace Pelmora::Models
