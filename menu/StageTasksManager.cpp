#include "menu/StageTasksManager.h"

std::vector<StageTasksManager::Report> StageTasksManager::DefaultReports;

// Default: the report is kept and changes no task.
void StageTasksManager::OnTaskActionDone(Pelmora::Models::TaskAction action, int32_t amount,
                                         const std::optional<std::vector<std::string>>& targets) {
    DefaultReports.push_back({action, amount, targets});
}
