#include "menu/StageTasksManager.h"
#include "engine/Runtime.h"

std::vector<StageTasksManager::Report> StageTasksManager::DefaultReports;

// Default: the report is kept and changes no task.
void StageTasksManager::OnTaskActionDone(Pelmora::Models::TaskAction action, int32_t amount,
                                         const std::optional<std::vector<std::string>>& targets) {
    DefaultReports.push_back({action, amount, targets});
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    StageTasksManager::DefaultHasBurntFoodBefore = false;
    StageTasksManager::DefaultReports.clear();
}};
} // namespace
