#include "menu/AchievementsManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"

std::vector<AchievementsManager::Report> AchievementsManager::DefaultReports;
int AchievementsManager::DefaultInitializeCount = 0;

// Default: nothing to read yet.
void AchievementsManager::Initialize() { DefaultInitializeCount++; }

// Default: the report is kept and changes no progress.
void AchievementsManager::OnAchievementActionDone(Pelmora::Models::AchievementAction action, int32_t amount,
                                                  const std::optional<std::string>& target) {
    DefaultReports.push_back({action, amount, target});
}

// Default: a broken streak is only logged.
void AchievementsManager::ResetConsecutiveAchievement(Pelmora::Models::AchievementAction action) {
    engine::Log::Info("The achievement streak " + std::to_string(static_cast<int>(action)) + " is broken");
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    AchievementsManager::DefaultReports.clear();
    AchievementsManager::DefaultInitializeCount = 0;
}};
} // namespace
