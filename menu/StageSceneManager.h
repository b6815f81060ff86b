#pragma once
#include <optional>

#include "Models/Stage.h"
#include "Models/UnlockedStageData.h"
#include "engine/Component.h"
#include "state/Configs/CustomerStatsIncrease.h"
#include "state/Configs/OutroPage.h"
#include "state/Configs/UpgradesConfig.h"

// The stage scene's manager. Its statics outlive the scene: the level started from the
// stage reads the stage's catalogue, its progress and the restaurant-item bonus.
class StageSceneManager : public engine::Component {
public:
    static StageSceneManager* Instance;
    static Pelmora::Models::OutroPage StageInitialPage;
    static std::optional<Pelmora::Models::UpgradesConfig> UpgradesConfig;
    static Pelmora::Models::CustomerStatsIncrease PlayerRestaurantItemsAggregatedStats;

    // The progress store's live entry of the stage last selected, or null. It is looked up
    // at each call, so it stays right when the progress record is replaced.
    static Pelmora::Models::UnlockedStageData* StageData();
    static void SelectStageData(std::optional<Pelmora::Models::Stage> stage);

    Pelmora::Models::Stage StageName() const { return _stage; }

    // Resets the statics (tests).
    static void ResetStatics();

    Pelmora::Models::Stage _stage = Pelmora::Models::Stage::Tarvashi; // set by the scene builder

private:
    static std::optional<Pelmora::Models::Stage> _stageDataStage;
};
