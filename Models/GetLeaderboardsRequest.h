#pragma once
#include <cstdint>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Fetches the leaderboards; an empty map.
struct GetLeaderboardsRequest final : Message {
    static constexpr int32_t Key = 31;
    int32_t UnionKey() const noexcept override { return Key; }
};
PELMORA_EMPTY_RECORD(GetLeaderboardsRequest);

} // namespace Pelmora::Models
