#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The restaurants (stages) of the game.
enum class Stage : int32_t {
    Tarvashi = 0,
    Kababi = 1,
    Pastry = 2,
    Pizza = 3,
};
PELMORA_ENUM_NAMES(Stage, Tarvashi, Kababi, Pastry, Pizza);

} // namespace Pelmora::Models
