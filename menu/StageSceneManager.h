#pragma once
#include <optional>

#include "Models/Stage.h"
#include "Models/UnlockedStageData.h"
#include "engine/Component.h"
#include "shell/Popup.h"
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
    // The stage opened last (its tasks take the reports of its levels), or none.
    static std::optional<Pelmora::Models::Stage> SelectedStage() { return _stageDataStage; }

    Pelmora::Models::Stage StageName() const { return _stage; }

    // Resets the statics (tests).
    static void ResetStatics();

    Pelmora::Models::Stage _stage = Pelmora::Models::Stage::Tarvashi; // set by the scene builder

    // The stage scene: its pages, the one to open first, and the sum of the bonuses of the
    // stage's finished restaurant-item upgrades, which the next level adds.
    static constexpr const char* UpgradesFileSuffix = "Upgrades";
    // Rebuilds the aggregate from the catalogue and the progress, and returns it.
    static Pelmora::Models::CustomerStatsIncrease UpdateRestaurantItemsAggregatedStats();
    // Adds one finished upgrade's bonus.
    static void UpdateRestaurantItemsAggregatedStats(const Pelmora::Models::CustomerStatsIncrease& statsIncrease);
    void EnableProperPage();

    // Set by the scene builder.
    engine::Ref<Popup> _kitchenPopup;
    engine::Ref<Popup> _restaurantPopup;
    engine::Ref<Popup> _levelSelectionPopup;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static std::optional<Pelmora::Models::Stage> _stageDataStage;
};
