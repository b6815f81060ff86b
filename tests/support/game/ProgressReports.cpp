/*
 * Builds a set of tasks and achievements whose ids encode the action and target they watch, hands
 * them to the real managers, and later reads their progress back by computing the same ids.
 * CountEveryReport has to run first, because the target names it stores are what turns a name into
 * an id afterwards. The readers look the id up in the gameplay progress and give 0 when there is
 * no entry. Reset clears the names and the managers' state together.
 */
#include "tests/support/game/ProgressReports.h"

#include "menu/AchievementsManager.h"
#include "menu/StageTasksManager.h"
#include "state/GameplayProgressManager.h"

namespace M = Pelmora::Models;

namespace progressreports {

namespace {
constexpr int32_t PerAction = 100;
// Ids are 200 + 10 * target index + action, so action 3 of the second target is 213. Tasks and
// achievements use the same numbers but live in separate lists.
constexpr int32_t PerTarget = 200;
constexpr int32_t Unreachable = 1000000;
// The position of a name here is the target index inside the ids, so the order must stay that of
// the installed configuration.
std::vector<std::string> taskTargetNames, achievementTargetNames;
} // namespace

void CountEveryReport(M::Stage stage, const std::vector<std::string>& taskTargets,
                      const std::vector<std::string>& achievementTargets) {
    taskTargetNames = taskTargets;
    achievementTargetNames = achievementTargets;
    std::vector<M::StageTask> tasks;
    for (int32_t a = 0; a <= static_cast<int32_t>(M::TaskAction::WinLevelWith3Stars); ++a) {
        tasks.push_back(M::StageTask{PerAction + a, static_cast<M::TaskAction>(a), std::nullopt, Unreachable, {}, 0});
    }
    // The target tasks count serving (every report of a target list that holds them).
    for (size_t i = 0; i < taskTargets.size(); ++i) {
        // One task per action for this target, because the reader asks by target alone and adds
        // the actions up.
        for (int32_t a = 0; a <= static_cast<int32_t>(M::TaskAction::WinLevelWith3Stars); ++a) {
            tasks.push_back(M::StageTask{PerTarget + static_cast<int32_t>(i) * 10 + a, static_cast<M::TaskAction>(a),
                                         std::vector<std::string>{taskTargets[i]}, Unreachable, {}, 0});
        }
    }
    StageTasksManager::UseTasksConfig(stage, tasks);
    std::vector<M::Achievement> achievements;
    for (int32_t a = 0; a <= static_cast<int32_t>(M::AchievementAction::EarnTip); ++a) {
        achievements.push_back(M::Achievement{PerAction + a, static_cast<M::AchievementAction>(a), std::nullopt, Unreachable, {}, 0});
    }
    for (size_t i = 0; i < achievementTargets.size(); ++i) {
        for (int32_t a = 0; a <= static_cast<int32_t>(M::AchievementAction::EarnTip); ++a) {
            achievements.push_back(M::Achievement{PerTarget + static_cast<int32_t>(i) * 10 + a, static_cast<M::AchievementAction>(a),
                                                  std::vector<std::string>{achievementTargets[i]}, Unreachable, {}, 0});
        }
    }
    AchievementsManager::UseAchievementsConfig(achievements);
}

namespace {
// An unknown stage, missing task data and a task without progress all read as 0, so a caller
// cannot tell them apart.
int32_t TaskProgress(M::Stage stage, int32_t id) {
    M::UnlockedStageData* data = GameplayProgressManager::GetUnlockedStageData(stage);
    if (!data || !data->TasksData) return 0;
    for (const auto& t : *data->TasksData) {
        if (t.TaskID == id) return t.Progress;
    }
    return 0;
}
int32_t AchievementProgress(int32_t id) {
    const auto& list = GameplayProgressManager::GameplayProgress().AchievementsData;
    if (!list) return 0;
    for (const auto& a : *list) {
        if (a.AchievementID == id) return a.Progress;
    }
    return 0;
}
} // namespace

int32_t Tasks(M::Stage stage, M::TaskAction action) { return TaskProgress(stage, PerAction + static_cast<int32_t>(action)); }

// The search goes on after a match: a name listed twice has two sets of tasks, and both are added.
// A name that was not listed gives 0.
int32_t TaskTarget(M::Stage stage, const std::string& target) {
    int32_t sum = 0;
    for (size_t i = 0; i < taskTargetNames.size(); ++i) {
        if (taskTargetNames[i] != target) continue;
        for (int32_t a = 0; a <= static_cast<int32_t>(M::TaskAction::WinLevelWith3Stars); ++a) {
            sum += TaskProgress(stage, PerTarget + static_cast<int32_t>(i) * 10 + a);
        }
    }
    return sum;
}

int32_t Achievements(M::AchievementAction action) { return AchievementProgress(PerAction + static_cast<int32_t>(action)); }

int32_t AchievementTarget(const std::string& target) {
    int32_t sum = 0;
    for (size_t i = 0; i < achievementTargetNames.size(); ++i) {
        if (achievementTargetNames[i] != target) continue;
        for (int32_t a = 0; a <= static_cast<int32_t>(M::AchievementAction::EarnTip); ++a) {
            sum += AchievementProgress(PerTarget + static_cast<int32_t>(i) * 10 + a);
        }
    }
    return sum;
}

// The id depends on the names last given to CountEveryReport. With two targets the task is 210 +
// BurnFood, with none 100 + BurnFood.
void MarkBurntFoodBefore(M::Stage stage) {
    // The burn task of the last target list entry, or of the action itself.
    const int32_t id = taskTargetNames.empty() ? PerAction + static_cast<int32_t>(M::TaskAction::BurnFood)
                                               : PerTarget + static_cast<int32_t>(taskTargetNames.size() - 1) * 10 +
                                                     static_cast<int32_t>(M::TaskAction::BurnFood);
    GameplayProgressManager::ApplyStageTaskProgress(stage, id, 1);
}

void Reset() {
    taskTargetNames.clear();
    achievementTargetNames.clear();
    StageTasksManager::ResetStatics();
    AchievementsManager::ResetStatics();
}

} // namespace progressreports
