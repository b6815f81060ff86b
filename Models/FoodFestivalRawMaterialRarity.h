#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// How rare a festival raw material is.
enum class FoodFestivalRawMaterialRarity : int32_t {
    Common = 0,
    Rare = 1,
    Epic = 2,
};
PELMORA_ENUM_NAMES(FoodFestivalRawMaterialRarity, Common, Rare, Epic);

} // namespace Pelmora::Models
