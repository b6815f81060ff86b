/*
 * Gathers one stage's restaurant items, kitchen appliances and foods in lists held by value, so
 * copying the struct copies the lists.
 */
#pragma once
#include <vector>

#include "state/Configs/Food.h"
#include "state/Configs/KitchenItem.h"
#include "state/Configs/RestaurantItem.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// One stage's upgrade catalogue.
struct UpgradesConfig {
    std::vector<RestaurantItem> Restaurant;
    std::vector<KitchenItem> KitchenEquipment;
    // The type is written in full because the field Food hides the type Food inside the struct.
    std::vector<Pelmora::Models::Food> Food;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::UpgradesConfig> {
    using R = Pelmora::Models::UpgradesConfig;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, Restaurant), PELMORA_JSON_FIELD(R, KitchenEquipment),
                        PELMORA_JSON_FIELD(R, Food));
};
