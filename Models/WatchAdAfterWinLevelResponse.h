/*
 * Carries one permission flag on top of ResponseMessage, under union key 22.
 */
#pragma once
#include <cstdint>

#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The reply to `WatchAdRequest` for `AfterWinLevel`.
struct WatchAdAfterWinLevelResponse final : ResponseMessage {
    static constexpr int32_t Key = 22;
    int32_t UnionKey() const noexcept override { return Key; }

    // Stays false unless filled in, which reads as "not allowed".
    bool CanWatchAdAfterWinLevel{};
};
PELMORA_DERIVED_RECORD(WatchAdAfterWinLevelResponse, ResponseMessage, CanWatchAdAfterWinLevel);

} // namespace Pelmora::Models
