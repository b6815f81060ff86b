/*
 * Holds four plain settings that start as false and 0, so a default-built config has interstitial
 * ads switched off.
 */
#pragma once
#include <cstdint>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The interstitial ad settings.
struct InterstitialAdConfig {
    bool IsActive{};
    bool IsOnlyForNonBuyers{};
    int32_t MaxAdCountPerDay{};
    int32_t RequiredLevelsToShowAd{};
};
PELMORA_RECORD(InterstitialAdConfig, IsActive, IsOnlyForNonBuyers, MaxAdCountPerDay, RequiredLevelsToShowAd);

} // namespace Pelmora::Models
