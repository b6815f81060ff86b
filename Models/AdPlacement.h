#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// Where a rewarded ad was shown; the placement decides the type of the server's reply.
enum class AdPlacement : int32_t {
    InMenu = 0,
    SkipRestaurantItemUpgradeDuration = 1,
    UpgradeKitchenItem = 2,
    AfterWinLevel = 3,
    AfterFinishLevelInterstitial = 4,
};
PELMORA_ENUM_NAMES(AdPlacement, InMenu, SkipRestaurantItemUpgradeDuration, UpgradeKitchenItem, AfterWinLevel,
                   AfterFinishLevelInterstitial);

} // namespace Pelmora::Models
