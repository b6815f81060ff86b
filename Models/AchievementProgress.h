#pragma once
#include <cstdint>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Progress of one achievement since the action was created.
struct AchievementProgress {
    int32_t AchievementID{};
    int32_t ProgressChange{};
};
PELMORA_RECORD(AchievementProgress, AchievementID, ProgressChange);

} // namespace Pelmora::Models
