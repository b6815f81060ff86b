/*
 * Sends one flag that the sender must set for its first such request of a session; the struct
 * tracks nothing itself.
 */
#pragma once
#include <cstdint>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Fetches the main menu's server data.
struct GetPlayerMainMenuDataRequest final : Message {
    static constexpr int32_t Key = 16;
    int32_t UnionKey() const noexcept override { return Key; }

    bool IsFirstTimeSendingThisRequestInTheCurrentSession{};
};
PELMORA_RECORD(GetPlayerMainMenuDataRequest, IsFirstTimeSendingThisRequestInTheCurrentSession);

} // namespace Pelmora::Models
