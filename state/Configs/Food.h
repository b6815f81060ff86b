#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "state/Configs/FoodUpgrade.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// A food of a stage; Upgrades[n] holds its price after n upgrades.
struct Food {
    std::string Name;
    int32_t StageLevelToUnlock = 0;
    int32_t XP = 0;
    std::vector<FoodUpgrade> Upgrades;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::Food> {
    using R = Pelmora::Models::Food;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, Name), PELMORA_JSON_FIELD(R, StageLevelToUnlock),
                        PELMORA_JSON_FIELD(R, XP), PELMORA_JSON_FIELD(R, Upgrades));
};
