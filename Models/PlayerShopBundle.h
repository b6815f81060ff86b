#pragma once
#include <cstdint>
#include <optional>

#include "Models/RecordFields.h"
#include "Models/ShopBundle.h"

namespace Pelmora::Models {

// A pack offered to this player; no `RemainedPurchaseCount` means unlimited.
struct PlayerShopBundle {
    std::optional<Models::ShopBundle> ShopBundle;
    std::optional<int32_t> RemainedPurchaseCount;
};
PELMORA_RECORD(PlayerShopBundle, ShopBundle, RemainedPurchaseCount);

} // namespace Pelmora::Models
