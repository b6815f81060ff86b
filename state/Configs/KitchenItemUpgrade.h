#pragma once
#include <cstdint>
#include <optional>

#include "Models/GeneralResources.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// The stats of a kitchen appliance after a number of upgrades, and the price of reaching them.
struct KitchenItemUpgrade {
    int32_t Capacity = 0;
    int32_t PrepTime = 0;
    float BurnTime = 0;
    bool CanUpgradeWithAd = false;
    std::optional<GeneralResources> RequiredResources;
    int32_t RewardXP = 0;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::KitchenItemUpgrade> {
    using R = Pelmora::Models::KitchenItemUpgrade;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, Capacity), PELMORA_JSON_FIELD(R, PrepTime),
                        PELMORA_JSON_FIELD(R, BurnTime), PELMORA_JSON_FIELD(R, CanUpgradeWithAd),
                        PELMORA_JSON_FIELD(R, RequiredResources), PELMORA_JSON_FIELD(R, RewardXP));
};
