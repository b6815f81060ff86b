#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The shop section of a pack.
enum class BundleType : int32_t {
    CoinPack = 0,
    GemPack = 1,
    SpecialPack = 2,
};
PELMORA_ENUM_NAMES(BundleType, CoinPack, GemPack, SpecialPack);

} // namespace Pelmora::Models
