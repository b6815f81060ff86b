/*
 * Groups one player's settings into a single record that the shared codec writes and reads as a
 * map.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/ChangedGameplayConfig.h"
#include "Models/NextRewardedAdDetails.h"
#include "Models/RecordFields.h"
#include "Models/SplitGroup.h"
#include "Models/WelcomeBackReward.h"

namespace Pelmora::Models {

// The player's server-side settings.
struct PlayerData {
    int32_t PlayerID{};
    std::optional<std::string> SplitGroupName;
    std::optional<Models::SplitGroup> SplitGroup;
    bool IsBoughtAnyPack{};
    std::optional<Models::NextRewardedAdDetails> InMenuNextRewardedAdDetails;
    bool CanSkipRestaurantItemUpgradeWithAd{};
    bool CanWatchAdAfterWinLevel{};
    int32_t WonDailyRewardIndex{};
    std::optional<Models::WelcomeBackReward> WelcomeBackReward;
    std::optional<std::string> GameplayConfigsVersion;
    // No list and an empty one stay distinct: the first is written as nil, the second as an array
    // of length 0.
    std::optional<std::vector<Models::ChangedGameplayConfig>> ChangedGameplayConfigs;
};
// Eleven keys give the map header 0x8b; the codec's static_assert stops at 15, so four more fit.
PELMORA_RECORD(PlayerData, PlayerID, SplitGroupName, SplitGroup, IsBoughtAnyPack, InMenuNextRewardedAdDetails,
               CanSkipRestaurantItemUpgradeWithAd, CanWatchAdAfterWinLevel, WonDailyRewardIndex,
               WelcomeBackReward, GameplayConfigsVersion, ChangedGameplayConfigs);

} // namespace Pelmora::Models
