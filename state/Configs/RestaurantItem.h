#pragma once
#include <string>
#include <vector>

#include "state/Configs/RestaurantItemUpgrade.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// A restaurant item of a stage with its upgrades, one per level.
struct RestaurantItem {
    std::string Name;
    std::vector<RestaurantItemUpgrade> Upgrades;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::RestaurantItem> {
    using R = Pelmora::Models::RestaurantItem;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, Name), PELMORA_JSON_FIELD(R, Upgrades));
};
