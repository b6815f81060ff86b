/*
 * Carries one permission flag on top of ResponseMessage, under union key 20.
 */
#pragma once
#include <cstdint>

#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The reply to `WatchAdRequest` for `SkipRestaurantItemUpgradeDuration`.
struct SkipRestaurantItemUpgradeWithAdResponse final : ResponseMessage {
    static constexpr int32_t Key = 20;
    int32_t UnionKey() const noexcept override { return Key; }

    // Starts false, so a reply object whose flag was not filled in reads as "not allowed".
    bool CanSkipRestaurantItemUpgradeWithAd{};
};
PELMORA_DERIVED_RECORD(SkipRestaurantItemUpgradeWithAdResponse, ResponseMessage,
                       CanSkipRestaurantItemUpgradeWithAd);

} // namespace Pelmora::Models
