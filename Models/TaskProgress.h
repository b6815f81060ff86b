#pragma once
#include <cstdint>

#include "Models/RecordFields.h"
#include "Models/Stage.h"

namespace Pelmora::Models {

// Progress of one stage task since the action was created.
struct TaskProgress {
    Models::Stage Stage{};
    int32_t TaskID{};
    int32_t ProgressChange{};
};
PELMORA_RECORD(TaskProgress, Stage, TaskID, ProgressChange);

} // namespace Pelmora::Models
