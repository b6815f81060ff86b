/*
 * Describes one pack as plain data: its kind, coin and gem amounts, prices, discount and texts.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/BundleType.h"
#include "Models/LocalizedText.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A shop pack.
struct ShopBundle {
    Models::BundleType BundleType{};
    int32_t Coin{};
    int32_t Gem{};
    // Absent is distinct from empty here, so readers must check before use.
    std::optional<std::string> SKU;
    int32_t RealPrice{};
    int32_t SalePrice{};
    int32_t DiscountPercent{};
    std::optional<Models::LocalizedText> Title;
    std::optional<Models::LocalizedText> Tag;
};
PELMORA_RECORD(ShopBundle, BundleType, Coin, Gem, SKU, RealPrice, SalePrice, DiscountPercent, Title, Tag);

} // namespace Pelmora::Models
