#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// What a festival milestone reward grants (there is no member 0).
enum class FoodFestivalMilestoneRewardType : int32_t {
    Coin = 1,
    Gem = 2,
    CommonRawMaterial = 3,
    RareRawMaterial = 4,
    EpicRawMaterial = 5,
};
PELMORA_ENUM_NAMES(FoodFestivalMilestoneRewardType, Coin, Gem, CommonRawMaterial, RareRawMaterial,
                   EpicRawMaterial);

} // namespace Pelmora::Models
