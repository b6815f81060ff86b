/*
 * Carries a bonus as four amounts that add up, with the table that maps them to JSON.
 */
#pragma once
#include <cstdint>

#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// The bonus a restaurant-item upgrade gives every level of its stage.
struct CustomerStatsIncrease {
    int32_t ExtraCustomers = 0;
    float Time = 0;
    float TipTime = 0;
    float TipRatio = 0;

    // Ratios add and do not compound: 0.25 and 0.5 give 0.75. The braces fill the fields in
    // declaration order, so both must change together.
    CustomerStatsIncrease operator+(const CustomerStatsIncrease& other) const {
        return {ExtraCustomers + other.ExtraCustomers, Time + other.Time, TipTime + other.TipTime,
                TipRatio + other.TipRatio};
    }
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::CustomerStatsIncrease> {
    using R = Pelmora::Models::CustomerStatsIncrease;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, ExtraCustomers), PELMORA_JSON_FIELD(R, Time),
                        PELMORA_JSON_FIELD(R, TipTime), PELMORA_JSON_FIELD(R, TipRatio));
};
