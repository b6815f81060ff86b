/*
 * Groups unlocked stages and achievements into one record; both lists are optional, so an absent
 * list stays distinct from an empty one.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Models/AchievementData.h"
#include "Models/RecordFields.h"
#include "Models/UnlockedStageData.h"

namespace Pelmora::Models {

// The player's progress.
struct GameplayProgress {
    std::optional<std::vector<Models::UnlockedStageData>> UnlockedStagesData;
    std::optional<std::vector<Models::AchievementData>> AchievementsData;
};
PELMORA_RECORD(GameplayProgress, UnlockedStagesData, AchievementsData);

} // namespace Pelmora::Models
