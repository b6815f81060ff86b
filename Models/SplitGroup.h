/*
 * Gathers five optional feature configs, each of which can be absent independently of the others.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "Models/AdAfterWinLevelConfig.h"
#include "Models/DailyRewardConfig.h"
#include "Models/InterstitialAdConfig.h"
#include "Models/LeaderboardConfig.h"
#include "Models/RecordFields.h"
#include "Models/SocialMediaConfigs.h"

namespace Pelmora::Models {

// The feature settings of the player's test group.
struct SplitGroup {
    // The member shares its type's name, so the type is written with Models:: in front;
    // unqualified, the name would change meaning inside the struct.
    std::optional<Models::SocialMediaConfigs> SocialMediaConfigs;
    std::optional<Models::DailyRewardConfig> DailyRewardConfig;
    std::optional<Models::AdAfterWinLevelConfig> AdAfterWinLevelConfig;
    std::optional<Models::InterstitialAdConfig> InterstitialAdConfig;
    std::optional<Models::LeaderboardConfig> LeaderboardConfig;
};
PELMORA_RECORD(SplitGroup, SocialMediaConfigs, DailyRewardConfig, AdAfterWinLevelConfig, InterstitialAdConfig,
               LeaderboardConfig);

} // namespace Pelmora::Models
