/*
 * Runs the stage scene: Awake loads the stage's upgrade catalogue and selects its progress, then
 * Start opens the requested page and sums the bonuses of the finished restaurant upgrades. The
 * order matters, because the sum needs both the catalogue and the selected stage and stays empty
 * if either is missing. The selected stage is kept by name rather than by pointer, and StageData
 * finds its entry anew.
 */
#include "menu/StageSceneManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "Models/EnumNames.h"
#include "Networking/ServerTimeManager.h"
#include "engine/Log.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "engine/Runtime.h"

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

// A static added to the class has to be reset here too, or its value would survive the reset.
void StageSceneManager::ResetStatics() {
    Instance = nullptr;
    StageInitialPage = Pelmora::Models::OutroPage::Kitchen;
    UpgradesConfig.reset();
    PlayerRestaurantItemsAggregatedStats = {};
    _stageDataStage.reset();
}

// --- the stage scene ----------------------------------------------------------------

void StageSceneManager::Awake() {
    Instance = this;
    const std::string stageName = Pelmora::Models::EnumName(_stage);
    // A failed read has to clear the catalogue: it is static, and the previous stage's entries
    // would otherwise serve this stage.
    try {
        UpgradesConfig =
            GameplayConfigsManager::ReadFile<Pelmora::Models::UpgradesConfig>({stageName, stageName + UpgradesFileSuffix});
    } catch (const std::exception&) {
        UpgradesConfig.reset();  // logged by the reader
    }
    SelectStageData(_stage);
}

void StageSceneManager::Start() {
    EnableProperPage();
    UpdateRestaurantItemsAggregatedStats();
}

void StageSceneManager::OnDestroy() {
    // A newer manager may have set Instance in its own Awake already, and the end of the old one
    // must not clear it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void StageSceneManager::EnableProperPage() {
    for (auto* page : {_kitchenPopup.get(), _restaurantPopup.get(), _levelSelectionPopup.get()}) {
        if (page) {
            page->DisablePopupWithoutTweening();
        }
    }
    Popup* page = nullptr;
    switch (StageInitialPage) {
    case Pelmora::Models::OutroPage::Kitchen: page = _kitchenPopup.get(); break;
    case Pelmora::Models::OutroPage::Restaurant: page = _restaurantPopup.get(); break;
    case Pelmora::Models::OutroPage::LevelSelection: page = _levelSelectionPopup.get(); break;
    }
    if (page) {
        page->EnablePopup();
    }
}

Pelmora::Models::CustomerStatsIncrease StageSceneManager::UpdateRestaurantItemsAggregatedStats() {
    // Starting from an empty sum lets this run again without counting a bonus twice.
    PlayerRestaurantItemsAggregatedStats = {};
    Pelmora::Models::UnlockedStageData* stageData = StageData();
    if (!UpgradesConfig || !stageData || !stageData->StageItems) {
        return PlayerRestaurantItemsAggregatedStats;
    }
    for (const auto& item : UpgradesConfig->Restaurant) {
        auto owned = std::find_if(stageData->StageItems->begin(), stageData->StageItems->end(),
                                  [&item](const Pelmora::Models::StageItem& s) { return s.Name == item.Name; });
        if (owned == stageData->StageItems->end()) {
            continue;
        }
        // The level includes an upgrade still running. Example: level 3 with an end time ahead
        // gives a count of 2, so Upgrades[0] and Upgrades[1] are added; once that time has passed,
        // Upgrades[2] is added as well.
        int32_t count = owned->Level;
        try {
            // The stored text is UTC and the comparison uses the local clock, hence the
            // conversion. The result is written into the live progress entry.
            owned->UpgradeDateTime = ServerTimeManager::ConvertUtcToLocalDateTime(owned->UpgradeTimeString.value_or(""));
            if (owned->UpgradeDateTime > engine::Clock::LocalNow()) {
                --count;  // the last upgrade is still running
            }
        } catch (const std::exception& e) {
            // The exception skipped the decrement, so an item with an unreadable time counts with
            // its full level.
            engine::Log::Error("The upgrade time of " + item.Name + " cannot be read: " + e.what());
        }
        // A level above the number of upgrades in the catalogue adds only those that exist.
        for (int32_t i = 0; i < count && i < static_cast<int32_t>(item.Upgrades.size()); ++i) {
            PlayerRestaurantItemsAggregatedStats =
                PlayerRestaurantItemsAggregatedStats + item.Upgrades[static_cast<size_t>(i)].CustomerStatsIncrease;
        }
    }
    return PlayerRestaurantItemsAggregatedStats;
}

// Adds to the current sum, so it must not be used for an upgrade that a rebuild has already
// counted.
void StageSceneManager::UpdateRestaurantItemsAggregatedStats(const Pelmora::Models::CustomerStatsIncrease& statsIncrease) {
    PlayerRestaurantItemsAggregatedStats = PlayerRestaurantItemsAggregatedStats + statsIncrease;
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    StageSceneManager::ResetStatics();
}};
} // namespace
