#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/LeaderboardPlayer.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A leaderboard's rows and the player's own rank and score.
struct PlayersLeaderboard {
    std::optional<std::vector<Models::LeaderboardPlayer>> Players;
    std::optional<std::string> YourRank;
    std::optional<std::string> YourScore;
};
PELMORA_RECORD(PlayersLeaderboard, Players, YourRank, YourScore);

} // namespace Pelmora::Models
