#pragma once
#include <cstdint>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// One achievement with progress.
struct AchievementData {
    int32_t AchievementID{};
    int32_t Progress{};
    bool IsClaimed{};
};
PELMORA_RECORD(AchievementData, AchievementID, Progress, IsClaimed);

} // namespace Pelmora::Models
