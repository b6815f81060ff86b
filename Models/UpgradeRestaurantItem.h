/*
 * Records the start of a restaurant-item upgrade as a gameplay action, identifying the item by
 * stage and name; this type adds no end time.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"
#include "Models/Stage.h"

namespace Pelmora::Models {

// A timed restaurant-item upgrade started.
struct UpgradeRestaurantItem final : GameplayActionBase {
    static constexpr int32_t Key = 1;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::Stage Stage{};
    std::optional<std::string> RestaurantItemName;
};
PELMORA_DERIVED_RECORD(UpgradeRestaurantItem, GameplayActionBase, Stage, RestaurantItemName);

} // namespace Pelmora::Models
