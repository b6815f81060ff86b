#include "menu/StageSceneManager.h"

#include "state/GameplayProgressManager.h"

StageSceneManager* StageSceneManager::Instance = nullptr;
Pelmora::Models::OutroPage StageSceneManager::StageInitialPage = Pelmora::Models::OutroPage::Kitchen;
std::optional<Pelmora::Models::UpgradesConfig> StageSceneManager::UpgradesConfig;
Pelmora::Models::CustomerStatsIncrease StageSceneManager::PlayerRestaurantItemsAggregatedStats;
std::optional<Pelmora::Models::Stage> StageSceneManager::_stageDataStage;

Pelmora::Models::UnlockedStageData* StageSceneManager::StageData() {
    return _stageDataStage ? GameplayProgressManager::GetUnlockedStageData(*_stageDataStage) : nullptr;
}

void StageSceneManager::SelectStageData(std::optional<Pelmora::Models::Stage> stage) {
    _stageDataStage = stage;
}

void StageSceneManager::ResetStatics() {
    Instance = nullptr;
    StageInitialPage = Pelmora::Models::OutroPage::Kitchen;
    UpgradesConfig.reset();
    PlayerRestaurantItemsAggregatedStats = {};
    _stageDataStage.reset();
}
