/*
 * Pairs a rank with its coins and gems; Reward can be absent while Rank still holds a number.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "Models/GeneralResources.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A daily-leaderboard reward won.
struct LeaderboardReward {
    int32_t Rank{};
    std::optional<Models::GeneralResources> Reward;
};
PELMORA_RECORD(LeaderboardReward, Rank, Reward);

} // namespace Pelmora::Models
