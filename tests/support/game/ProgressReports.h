#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Models/Stage.h"
#include "state/Configs/AchievementAction.h"
#include "state/Configs/TaskAction.h"

// What gameplay reported to the stage tasks and achievements, read back from the real
// managers: every action gets a task and an achievement that nothing completes, and each
// named target a task (and achievement) of its own, so counting their progress counts
// the reports.
namespace progressreports {

void CountEveryReport(Pelmora::Models::Stage stage, const std::vector<std::string>& taskTargets = {},
                      const std::vector<std::string>& achievementTargets = {});
int32_t Tasks(Pelmora::Models::Stage stage, Pelmora::Models::TaskAction action);
int32_t TaskTarget(Pelmora::Models::Stage stage, const std::string& target);
int32_t Achievements(Pelmora::Models::AchievementAction action);
int32_t AchievementTarget(const std::string& target);
// Gives the player a burnt-food task with progress, as a player who burnt food before has.
void MarkBurntFoodBefore(Pelmora::Models::Stage stage);
void Reset();

} // namespace progressreports
