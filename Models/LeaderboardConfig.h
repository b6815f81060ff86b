#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Models/GeneralResources.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The daily leaderboard; entry r-1 of the rewards is the reward of rank r.
struct LeaderboardConfig {
    bool IsActive{};
    std::optional<std::vector<Models::GeneralResources>> DailyLeaderboardTopRanksRewards;
};
PELMORA_RECORD(LeaderboardConfig, IsActive, DailyLeaderboardTopRanksRewards);

} // namespace Pelmora::Models
