/*
 * Adds no field of its own to ResponseMessage, so the type, under union key 21, tells which reply
 * it is.
 */
#pragma once
#include <cstdint>

#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The reply to `WatchAdRequest` for `UpgradeKitchenItem`.
struct UpgradeKitchenItemWithAdResponse final : ResponseMessage {
    static constexpr int32_t Key = 21;
    int32_t UnionKey() const noexcept override { return Key; }
};
PELMORA_DERIVED_RECORD(UpgradeKitchenItemWithAdResponse, ResponseMessage);

} // namespace Pelmora::Models
