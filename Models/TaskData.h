#pragma once
#include <cstdint>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// One stage task with progress.
struct TaskData {
    int32_t TaskID{};
    int32_t Progress{};
    bool IsClaimed{};
};
PELMORA_RECORD(TaskData, TaskID, Progress, IsClaimed);

} // namespace Pelmora::Models
