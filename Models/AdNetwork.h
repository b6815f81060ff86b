#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The ad networks, in `GeneralConfigs.AdNetworksInOrder` and `WatchAdRequest`.
enum class AdNetwork : int32_t {
    Tapsell = 0,
    Adivery = 1,
    Admob = 2,
};
PELMORA_ENUM_NAMES(AdNetwork, Tapsell, Adivery, Admob);

} // namespace Pelmora::Models
