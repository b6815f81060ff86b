#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Models/RecordFields.h"
#include "Models/Stage.h"
#include "Models/StageItem.h"
#include "Models/TaskData.h"

namespace Pelmora::Models {

// One unlocked stage: its items, stars per won level and tasks.
struct UnlockedStageData {
    Models::Stage Stage{};
    int32_t RefillableFoodRemainedCount{};
    std::optional<std::vector<Models::StageItem>> StageItems;
    std::optional<std::vector<int32_t>> LevelsStars;
    std::optional<std::vector<Models::TaskData>> TasksData;
};
PELMORA_RECORD(UnlockedStageData, Stage, RefillableFoodRemainedCount, StageItems, LevelsStars, TasksData);

} // namespace Pelmora::Models
