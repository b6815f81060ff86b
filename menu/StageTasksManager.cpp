/*
 * Counts the player's actions toward the selected stage's tasks, and lists the tasks in a popup
 * with badges for unclaimed rewards. OnTaskActionDone matches an action against the task list,
 * adds the amount to the stored progress and gathers most such changes in a pending action for the
 * server. The list is a static cache filled by TasksConfig, and a static flag makes the next tap
 * on the tasks button rebuild the rows. Start closes the pending action after refreshing the list
 * and the badges.
 */
#include "menu/StageTasksManager.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "Models/ApplyAchievementsAndTasksProgress.h"
#include "Models/EnumNames.h"
#include "engine/Log.h"
#include "menu/MenuStoreStep.h"
#include "menu/StageSceneManager.h"
#include "shell/InGameNotificationManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"

namespace M = Pelmora::Models;

namespace {

bool IsUpgradeAction(M::TaskAction action) {
    return action == M::TaskAction::UpgradeToLevelOne || action == M::TaskAction::UpgradeToLevelTwo ||
           action == M::TaskAction::UpgradeToLevelThree;
}

// No targets on either side (none or an empty list) matches every report of the action.
bool Matches(const M::StageTask& task, M::TaskAction action, const std::optional<std::vector<std::string>>& targets) {
    if (task.Action != action) {
        return false;
    }
    if (!targets || targets->empty() || !task.Targets || task.Targets->empty()) {
        return true;
    }
    // One shared target is enough: a task for "Tea" and "Cake" matches a report of "Cake" and
    // "Soup", but not one of "Soup" alone.
    return std::any_of(task.Targets->begin(), task.Targets->end(), [&targets](const std::string& t) {
        return std::find(targets->begin(), targets->end(), t) != targets->end();
    });
}

// The result points into the progress store, so use it at once: a later change to the list may
// move the entry. Null means there is no progress for the task.
const M::TaskData* FindProgress(M::Stage stage, int32_t taskID) {
    M::UnlockedStageData* data = GameplayProgressManager::GetUnlockedStageData(stage);
    if (!data || !data->TasksData) {
        return nullptr;
    }
    for (const auto& entry : *data->TasksData) {
        if (entry.TaskID == taskID) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

// The given list takes the place of the task file until ResetStatics.
void StageTasksManager::UseTasksConfig(M::Stage stage, std::vector<M::StageTask> tasks) {
    _configStage = stage;
    _stageTasksConfig = std::move(tasks);
    _isConfigGiven = true;
}

void StageTasksManager::ResetStatics() {
    _isConfigGiven = false;
    _configStage.reset();
    _stageTasksConfig.clear();
    _shouldInitializeBeforeActivatePopup = true;
}

// The reference leads to the shared list, which a reload refills and BuildPopup reorders; copy it
// if it has to last.
const std::vector<M::StageTask>& StageTasksManager::TasksConfig(M::Stage stage) {
    if (_configStage == stage || _isConfigGiven) {
        return _stageTasksConfig;
    }
    // Noted before the read, so a missing or unreadable file is remembered as an empty list and
    // not tried again at each report.
    _configStage = stage;
    _stageTasksConfig.clear();
    const std::string name = M::EnumName(stage);
    try {
        if (auto tasks = GameplayConfigsManager::ReadFile<std::vector<M::StageTask>>({name, name + TasksFileSuffix})) {
            _stageTasksConfig = std::move(*tasks);
        } else {
            engine::Log::Info("StageTasksManager: the stage " + name + " has no task file");
        }
    } catch (const std::exception&) {
        // logged by the reader; the stage has no tasks
    }
    return _stageTasksConfig;
}

void StageTasksManager::OnTaskActionDone(M::TaskAction action, int32_t amount,
                                         const std::optional<std::vector<std::string>>& targets) {
    if (amount <= 0) {
        return;
    }
    const std::optional<M::Stage> stage = StageSceneManager::SelectedStage();
    if (!stage || !GameplayProgressManager::GetUnlockedStageData(*stage)) {
        return;  // no stage opened: there are no tasks to count for
    }
    // A copy, so the loop is not disturbed if a call inside it reloads or sorts the shared list.
    const std::vector<M::StageTask> tasks = TasksConfig(*stage);
    RunAsOneStoreStep([&] {
        // Asked for once. If it is null, the first task to be reported creates the action and sets
        // this pointer, and the following tasks join it.
        auto* pending = GameplayActionsManager::GetPendingGameplayAction<M::ApplyAchievementsAndTasksProgress>();
        for (const auto& task : tasks) {
            if (!Matches(task, action, targets)) {
                continue;
            }
            GameplayProgressManager::ApplyStageTaskProgress(*stage, task.ID, amount);
            const M::TaskData* entry = FindProgress(*stage, task.ID);
            const int64_t p = entry ? entry->Progress : 0;
            // Only the report that crosses the goal notifies, with p - amount taken as the earlier
            // value. Example: with a goal of 10 and an amount of 3, a p of 11 passes, as 8 is
            // below 10; a p of 14 does not, as 11 is not.
            if (p >= task.RequiredAmount && p - amount < task.RequiredAmount && InGameNotificationManager::Instance) {
                const std::string name = M::EnumName(*stage);
                InGameNotificationManager::Instance->ShowNotification(
                    InGameNotificationIcon::Achievement, 0, "ingame_notification_task_" + name + "_title",
                    "task_" + name + "_" + std::to_string(task.ID) + "_description");
            }
            if (IsUpgradeAction(action)) {
                continue;  // the server learns upgrades from the upgrade's own action
            }
            if (pending) {
                if (!pending->TasksProgress) {
                    pending->TasksProgress.emplace();
                }
                // One entry is kept for each stage and task: three reports of 2 leave a single
                // entry of 6.
                auto found = std::find_if(pending->TasksProgress->begin(), pending->TasksProgress->end(),
                                          [&](const M::TaskProgress& t) { return t.Stage == *stage && t.TaskID == task.ID; });
                if (found != pending->TasksProgress->end()) {
                    found->ProgressChange += amount;
                } else {
                    pending->TasksProgress->push_back(M::TaskProgress{*stage, task.ID, amount});
                }
                // The queued action was changed in place, so it has to be saved explicitly.
                GameplayActionsManager::SaveGameplayActions();
            } else {
                auto created = std::make_unique<M::ApplyAchievementsAndTasksProgress>();
                created->AchievementsProgress.emplace();
                created->TasksProgress = std::vector<M::TaskProgress>{M::TaskProgress{*stage, task.ID, amount}};
                // The pointer is taken before the move, which leaves created null.
                pending = created.get();  // owned by the queue from here on
                GameplayActionsManager::ProcessGameplayAction(std::move(created), false);
            }
        }
    });
    // Set even when no task matched; the cost is one extra rebuild.
    _shouldInitializeBeforeActivatePopup = true;
}

// Judged by whether a BurnFood task has a progress entry, whatever its amount. A stage without
// such a task gives false.
bool StageTasksManager::HasBurntFoodBefore() {
    const std::optional<M::Stage> stage = StageSceneManager::SelectedStage();
    M::UnlockedStageData* data = stage ? GameplayProgressManager::GetUnlockedStageData(*stage) : nullptr;
    if (!data || !data->TasksData) {
        return false;
    }
    for (const auto& task : TasksConfig(*stage)) {
        if (task.Action == M::TaskAction::BurnFood && FindProgress(*stage, task.ID)) {
            return true;
        }
    }
    return false;
}

// Entries whose task is not in the list are skipped. Example: with goals of 5, entries at 5
// unclaimed, 7 claimed and 3 unclaimed count as 1.
int32_t StageTasksManager::UnclaimedCount(M::Stage stage) {
    M::UnlockedStageData* data = GameplayProgressManager::GetUnlockedStageData(stage);
    if (!data || !data->TasksData) {
        return 0;
    }
    int32_t count = 0;
    const auto& tasks = TasksConfig(stage);
    for (const auto& entry : *data->TasksData) {
        auto task = std::find_if(tasks.begin(), tasks.end(), [&entry](const M::StageTask& t) { return t.ID == entry.TaskID; });
        if (task != tasks.end() && entry.Progress >= task->RequiredAmount && !entry.IsClaimed) {
            ++count;
        }
    }
    return count;
}

void StageTasksManager::Start() {
    _shouldInitializeBeforeActivatePopup = true;
    // Clearing the stage gets past the cache test in TasksConfig. A list from UseTasksConfig is
    // kept.
    if (auto stage = StageSceneManager::SelectedStage(); stage && !_isConfigGiven) {
        _configStage.reset();  // read the file again: the server may have changed it
        TasksConfig(*stage);
    }
    // Comes after the reload, because the count compares progress with the goals in the fresh
    // list.
    SetUnclaimedTasksNotification();
    // Progress made from now on starts a new progress action.
    GameplayActionsManager::FinalizePendingGameplayActions();
}

void StageTasksManager::SetUnclaimedTasksNotification() {
    auto stage = StageSceneManager::SelectedStage();
    const int32_t count = stage ? UnclaimedCount(*stage) : 0;
    for (auto& badge : _unclaimedTasksNotifications) {
        if (badge) badge->Initialize(count);
    }
}

void StageTasksManager::OnTasksButtonClick() {
    // A claim needs no rebuild, since the row redraws itself; it keeps its place until the next
    // build.
    if (_shouldInitializeBeforeActivatePopup) {
        BuildPopup();
        _shouldInitializeBeforeActivatePopup = false;
    }
    if (_popup) {
        _popup->EnablePopup();
    }
    // Opening the list turns the badges off even if rewards are left;
    // SetUnclaimedTasksNotification sets them again.
    for (auto& badge : _unclaimedTasksNotifications) {
        if (badge) badge->Disable();
    }
}

void StageTasksManager::BuildPopup() {
    auto stage = StageSceneManager::SelectedStage();
    if (!stage) {
        return;
    }
    TasksConfig(*stage);
    std::vector<M::StageTask>& tasks = _stageTasksConfig;
    // Rows from earlier builds are reused and only the lacking ones created. If creation fails,
    // the last loop fills the rows there are.
    while (_stageTasks.size() < tasks.size() && _stageTaskTemplate) {
        ::StageTask* row = _stageTaskTemplate(_stageTasksParent.get());
        if (!row) break;
        _stageTasks.emplace_back(row);
    }
    // Nearest completion first (completed, unclaimed ones lead), untouched ones after
    // them, claimed ones last.
    auto key = [&stage](const M::StageTask& t) {
        const M::TaskData* entry = FindProgress(*stage, t.ID);
        if (!entry || entry->IsClaimed || t.RequiredAmount <= 0) {
            // Untouched and claimed tasks get -1, behind a started task at 0. A goal of 0 or less
            // gives a started task 1, which also avoids dividing by zero.
            return entry && !entry->IsClaimed ? 1.0f : -1.0f;
        }
        // Progress of 4 out of 10 gives 0.4, and 12 out of 10 gives 1.2, so a completed task
        // leads.
        return static_cast<float>(entry->Progress) / static_cast<float>(t.RequiredAmount);
    };
    auto claimed = [&stage](const M::StageTask& t) {
        const M::TaskData* entry = FindProgress(*stage, t.ID);
        return entry && entry->IsClaimed ? 1 : 0;
    };
    std::stable_sort(tasks.begin(), tasks.end(), [&](const M::StageTask& a, const M::StageTask& b) { return key(a) > key(b); });
    // Claimed and untouched tasks share the key -1, and this sort parts them. Being stable, it
    // keeps the completion order: 1.2, 0.4, claimed, untouched becomes 1.2, 0.4, untouched,
    // claimed.
    std::stable_sort(tasks.begin(), tasks.end(), [&](const M::StageTask& a, const M::StageTask& b) { return claimed(a) < claimed(b); });
    for (size_t i = 0; i < tasks.size() && i < _stageTasks.size(); ++i) {
        const M::TaskData* entry = FindProgress(*stage, tasks[i].ID);
        // Rows are filled by position, so a row may show a different task after each build.
        _stageTasks[i]->Initialize(*stage, tasks[i], entry ? std::optional<M::TaskData>(*entry) : std::nullopt);
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { StageTasksManager::ResetStatics(); }};
} // namespace
