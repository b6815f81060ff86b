#include "menu/RestaurantItemsManager.h"
#include "engine/Runtime.h"

#include "engine/Ease.h"
#include "engine/Tweens.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/StageSceneManager.h"

namespace M = Pelmora::Models;

void RestaurantItemsManager::Awake() { Instance = this; }

void RestaurantItemsManager::OnDestroy() {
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
        if (!config) continue;
        const M::StageItem* owned = nullptr;
        if (data && data->StageItems) {
            for (const auto& item : *data->StageItems) {
                if (item.Name == cell->ItemName()) owned = &item;
            }
        }
        if (owned) {
            ownsAny = true;
            cell->Initialize(*config, owned->Level, owned->UpgradeDateTime);
        } else {
            cell->Initialize(*config, 0, engine::Clock::TimePoint::min());
        }
    }
    if (StageSceneManager::SelectedStage() == M::Stage::Tarvashi && !ownsAny && TutorialManager::Instance) {
        TutorialManager::Instance->ShowTutorial(RestaurantTutorialID);
        if (_restaurantItemsContentScrollRect) {
            engine::Ref<engine::ScrollRect> scroll = _restaurantItemsContentScrollRect;
            engine::Tweens::To([scroll] { return scroll ? scroll->horizontalNormalizedPosition() : 0.0f; },
                               [scroll](const float& v) { if (scroll) scroll->SetHorizontalNormalizedPosition(v); }, 0, 1,
                               scroll.get())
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
    if (item->currentLevel() < static_cast<int32_t>(upgrades.size())) next = upgrades[static_cast<size_t>(item->currentLevel())];
    _restaurantItemInfoPopup->Initialize(item, next, item->currentLevel(), item->upgradeEndTime());
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    RestaurantItemsManager::Instance = nullptr;
    RestaurantItemsManager::CanSkipRestaurantItemUpgradeWithAd = false;
}};
} // namespace
