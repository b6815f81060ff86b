/*
 * Adds the main menu's data to ResponseMessage under union key 17. The bundles, popup SKU and
 * leaderboard reward can each be absent independently, while the payment switch is a plain bool
 * that stays false unless set. A present but empty bundle list differs from an absent one.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/LeaderboardReward.h"
#include "Models/PlayerShopBundle.h"
#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The shop's packs, the payment switch and a won leaderboard reward.
struct GetPlayerMainMenuDataResponse final : ResponseMessage {
    static constexpr int32_t Key = 17;
    int32_t UnionKey() const noexcept override { return Key; }

    std::optional<std::vector<Models::PlayerShopBundle>> ShopBundles;
    std::optional<std::string> ShopBundleSKUToBeShownInPopup;
    bool UseZarinPalPurchaseMethod{};
    std::optional<Models::LeaderboardReward> DailyLeaderboardReward;
};
PELMORA_DERIVED_RECORD(GetPlayerMainMenuDataResponse, ResponseMessage, ShopBundles,
                       ShopBundleSKUToBeShownInPopup, UseZarinPalPurchaseMethod, DailyLeaderboardReward);

} // namespace Pelmora::Models
