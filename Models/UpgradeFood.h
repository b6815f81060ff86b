/*
 * Records one food upgrade as a gameplay action, identifying the food by stage and name; this type
 * adds no level or price.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"
#include "Models/Stage.h"

namespace Pelmora::Models {

// A food upgraded.
struct UpgradeFood final : GameplayActionBase {
    static constexpr int32_t Key = 3;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::Stage Stage{};
    std::optional<std::string> FoodName;
};
PELMORA_DERIVED_RECORD(UpgradeFood, GameplayActionBase, Stage, FoodName);

} // namespace Pelmora::Models
