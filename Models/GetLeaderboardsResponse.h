/*
 * Adds one optional board to ResponseMessage under union key 32; DailyLeaderboard can be empty, so
 * code that shows the rows has to test it first.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "Models/PlayersLeaderboard.h"
#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// Today's leaderboard.
struct GetLeaderboardsResponse final : ResponseMessage {
    static constexpr int32_t Key = 32;
    int32_t UnionKey() const noexcept override { return Key; }

    std::optional<Models::PlayersLeaderboard> DailyLeaderboard;
};
PELMORA_DERIVED_RECORD(GetLeaderboardsResponse, ResponseMessage, DailyLeaderboard);

} // namespace Pelmora::Models
