/*
 * Describes one player's row; only Username is optional, so a row without a name differs from one
 * with an empty name.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// One leaderboard row.
struct LeaderboardPlayer {
    int32_t PlayerID{};
    std::optional<std::string> Username;
    int32_t AvatarID{};
    int32_t Rank{};
    int32_t Score{};
};
PELMORA_RECORD(LeaderboardPlayer, PlayerID, Username, AvatarID, Rank, Score);

} // namespace Pelmora::Models
