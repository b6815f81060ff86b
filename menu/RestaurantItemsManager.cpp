/*
 * Sets up the restaurant page and links its cells to the shared info popup. Start matches three
 * sources by item name: the cells of the scene, the stage's upgrade config and the player's saved
 * items. It also starts the restaurant tutorial for a player who owns nothing yet in the first
 * stage. RegisterRunningUpgradeNotifications is static and works without a page, from saved
 * progress and the config file of each unlocked stage.
 */
#include "menu/RestaurantItemsManager.h"
#include "engine/Runtime.h"

#include "engine/Ease.h"
#include "engine/Tweens.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/StageSceneManager.h"
#include "Models/EnumNames.h"
#include "Networking/ServerTimeManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "shell/LocalNotificationManager.h"
#include "shell/LocalizationManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"

namespace M = Pelmora::Models;

void RestaurantItemsManager::Awake() { Instance = this; }

void RestaurantItemsManager::OnDestroy() {
    // Another page may have set Instance in its own Awake before this one is destroyed, and that
    // pointer has to stay.
    if (Instance == this) Instance = nullptr;
}

void RestaurantItemsManager::OnEnable() { DisableAllItemsInfo(); }

void RestaurantItemsManager::Start() {
    M::UnlockedStageData* data = StageSceneManager::StageData();
    bool ownsAny = false;
    for (auto& cell : _restaurantItems) {
        if (!cell || !StageSceneManager::UpgradesConfig) continue;
        const M::RestaurantItem* config = nullptr;
        for (const auto& item : StageSceneManager::UpgradesConfig->Restaurant) {
            if (item.Name == cell->ItemName()) {
                config = &item;
                break;
            }
        }
        // A cell whose name is not in the config is never initialized: it keeps level 0 and an
        // empty upgrade list, so a tap on its upgrade button does nothing.
        if (!config) continue;
        const M::StageItem* owned = nullptr;
        if (data && data->StageItems) {
            for (const auto& item : *data->StageItems) {
                // There is no break, so the last of several records with the same name wins,
                // unlike the config search above, which takes the first.
                if (item.Name == cell->ItemName()) owned = &item;
            }
        }
        if (owned) {
            ownsAny = true;
            cell->Initialize(*config, owned->Level, owned->UpgradeDateTime);
        } else {
            // The earliest time there is lies before any present moment, so the cell starts idle
            // at level 0.
            cell->Initialize(*config, 0, engine::Clock::TimePoint::min());
        }
    }
    // With no stage selected the comparison is false and no tutorial starts. ownsAny counts only
    // saved items that have both a cell and a config entry.
    if (StageSceneManager::SelectedStage() == M::Stage::Tarvashi && !ownsAny && TutorialManager::Instance) {
        TutorialManager::Instance->ShowTutorial(RestaurantTutorialID);
        if (_restaurantItemsContentScrollRect) {
            engine::Ref<engine::ScrollRect> scroll = _restaurantItemsContentScrollRect;
            // Back to the row's first item, at its reading end (the right in a right-to-left language).
            const auto& languages = LocalizationManager::Settings().Languages;
            const int language = LocalizationManager::CurrentLanguageIndex();
            // An index outside the language list counts as left-to-right, so the scroll then goes
            // to 0, the left end.
            const bool rightToLeft = language >= 0 && language < static_cast<int>(languages.size()) &&
                                     languages[static_cast<size_t>(language)].Direction == TextDirection::RTL;
            engine::Tweens::To([scroll] { return scroll ? scroll->horizontalNormalizedPosition() : 0.0f; },
                               [scroll](const float& v) { if (scroll) scroll->SetHorizontalNormalizedPosition(v); },
                               rightToLeft ? 1.0f : 0.0f, 1, scroll.get())
                .SetEase(engine::Ease::InOutCubic);
        }
    }
}

void RestaurantItemsManager::DisableAllItemsInfo() {
    for (auto& cell : _restaurantItems) {
        if (cell) cell->CloseInfo();
    }
}

void RestaurantItemsManager::OpenInfoPopup(RestaurantItem* item) {
    if (!item || !_restaurantItemInfoPopup) return;
    const auto& upgrades = item->config().Upgrades;
    std::optional<M::RestaurantItemUpgrade> next;
    // The level is the index of the upgrade still to be had: with three upgrades, level 2 gives
    // the entry at index 2, and level 3 leaves next empty, which the popup takes as fully
    // upgraded.
    if (item->currentLevel() < static_cast<int32_t>(upgrades.size())) next = upgrades[static_cast<size_t>(item->currentLevel())];
    _restaurantItemInfoPopup->Initialize(item, next, item->currentLevel(), item->upgradeEndTime());
}

void RestaurantItemsManager::RegisterRunningUpgradeNotifications() {
    const auto& stages = GameplayProgressManager::GameplayProgress().UnlockedStagesData;
    if (!stages) return;
    // Read once, so every remaining time in this pass is measured from the same moment.
    const auto now = engine::Clock::LocalNow();
    for (const auto& stage : *stages) {
        if (!stage.StageItems) continue;
        const std::string stageName = M::EnumName(stage.Stage);
        std::optional<M::UpgradesConfig> config;
        try {
            config = GameplayConfigsManager::ReadFile<M::UpgradesConfig>(
                {stageName, stageName + StageSceneManager::UpgradesFileSuffix});
        } catch (const std::exception&) {
            continue;  // logged by the reader
        }
        if (!config) continue;
        for (const auto& item : config->Restaurant) {
            for (const auto& owned : *stage.StageItems) {
                if (owned.Name != item.Name || !owned.UpgradeTimeString) continue;
                engine::Clock::TimePoint end;
                try {
                    // The saved text is in UTC and is converted because now is local time;
                    // comparing the two unconverted would shift the result by the time zone. A
                    // text that cannot be read costs only that record its notification.
                    end = ServerTimeManager::ConvertUtcToLocalDateTime(*owned.UpgradeTimeString);
                } catch (const std::exception& e) {
                    engine::Log::Error("The upgrade time of " + item.Name + " cannot be read: " + e.what());
                    continue;
                }
                if (end <= now) continue;
                const double remaining = std::chrono::duration<double>(end - now).count();
                // No cell is at hand to read the shown name from, so it is looked up under the
                // same key form that the cells use.
                const std::string shownName =
                    LocalizationManager::GetLocalizedValue("restaurant_item_" + stageName + "_" + item.Name);
                LocalNotificationManager::RegisterNotification(LocalNotificationManager::NotificationType::UpgradeFinish,
                                                               remaining, UpgradeFinishTitleKey, UpgradeFinishMessageKey,
                                                               {shownName});
            }
        }
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    // Statics outlive the page objects, so a pointer or permission left from before a reset would
    // carry over into the next run.
    RestaurantItemsManager::Instance = nullptr;
    RestaurantItemsManager::CanSkipRestaurantItemUpgradeWithAd = false;
}};
} // namespace
