#pragma once
#include <cstdint>
#include <optional>

#include "Models/GeneralResources.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// The price of a food after a number of upgrades. RefillRequiredGem above 0 at index 0 marks
// the stage's refillable food.
struct FoodUpgrade {
    int32_t Price = 0;
    int32_t RefillRequiredGem = 0;
    std::optional<GeneralResources> RequiredResources;
    int32_t RewardXP = 0;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::FoodUpgrade> {
    using R = Pelmora::Models::FoodUpgrade;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, Price), PELMORA_JSON_FIELD(R, RefillRequiredGem),
                        PELMORA_JSON_FIELD(R, RequiredResources), PELMORA_JSON_FIELD(R, RewardXP));
};
