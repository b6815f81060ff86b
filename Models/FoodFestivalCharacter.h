#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// Who speaks a festival dialogue line.
enum class FoodFestivalCharacter : int32_t {
    Ravoda = 0,
    Reror = 1,
    Vedod = 2,
};
PELMORA_ENUM_NAMES(FoodFestivalCharacter, Ravoda, Reror, Vedod);

} // namespace Pelmora::Models
