#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"
#include "Models/Stage.h"

namespace Pelmora::Models {

// A running restaurant-item upgrade finished at once; `GemAmount` 0 when skipped by an ad.
struct SkipRestaurantItemUpgradeDuration final : GameplayActionBase {
    static constexpr int32_t Key = 5;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::Stage Stage{};
    std::optional<std::string> RestaurantItemName;
    int32_t GemAmount{};
};
PELMORA_DERIVED_RECORD(SkipRestaurantItemUpgradeDuration, GameplayActionBase, Stage, RestaurantItemName,
                       GemAmount);

} // namespace Pelmora::Models
