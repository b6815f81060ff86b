/*
 * Holds the price, duration and gains of one restaurant item upgrade, with its member list for the
 * JSON mapping.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "Models/GeneralResources.h"
#include "state/Configs/CustomerStatsIncrease.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// One timed upgrade of a restaurant item.
struct RestaurantItemUpgrade {
    // Empty differs from a present price with zero amounts, so test it before reading.
    std::optional<GeneralResources> RequiredResources;
    int32_t UpgradeDurationMinutes = 0;
    // Qualified because the field hides the type of the same name inside the struct.
    Pelmora::Models::CustomerStatsIncrease CustomerStatsIncrease;
    int32_t RewardXP = 0;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::RestaurantItemUpgrade> {
    using R = Pelmora::Models::RestaurantItemUpgrade;
    static constexpr auto fields = std::make_tuple(
        PELMORA_JSON_FIELD(R, RequiredResources), PELMORA_JSON_FIELD(R, UpgradeDurationMinutes),
        PELMORA_JSON_FIELD(R, CustomerStatsIncrease), PELMORA_JSON_FIELD(R, RewardXP));
};
