#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "state/Configs/KitchenItemUpgrade.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// A kitchen appliance of a stage; Upgrades[n] holds its stats after n upgrades.
struct KitchenItem {
    std::string Name;
    int32_t StageLevelToUnlock = 0;
    std::vector<KitchenItemUpgrade> Upgrades;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::KitchenItem> {
    using R = Pelmora::Models::KitchenItem;
    static constexpr auto fields =
        std::make_tuple(PELMORA_JSON_FIELD(R, Name), PELMORA_JSON_FIELD(R, StageLevelToUnlock),
                        PELMORA_JSON_FIELD(R, Upgrades));
};
