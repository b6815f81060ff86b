#include "menu/KitchenPopupManager.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <memory>

#include "Models/EnumNames.h"
#include "Models/RefillFood.h"
#include "Models/UpgradeFood.h"
#include "Models/UpgradeKitchenItem.h"
#include "Models/UpgradeKitchenItemWithAdResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerManager.h"
#include "engine/Log.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuStoreStep.h"
#include "menu/StageSceneManager.h"
#include "menu/StagesManager.h"
#include "shop/RewardedAdManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"

namespace M = Pelmora::Models;

namespace {

// Callers try this list before the food list, so a name found here is treated as equipment. The
// pointer leads into UpgradesConfig and must not be kept across a change of that configuration.
const M::KitchenItem* EquipmentConfig(const std::string& name) {
    if (!StageSceneManager::UpgradesConfig) return nullptr;
    for (const auto& item : StageSceneManager::UpgradesConfig->KitchenEquipment) {
        if (item.Name == name) return &item;
    }
    return nullptr;
}

const M::Food* FoodConfig(const std::string& name) {
    if (!StageSceneManager::UpgradesConfig) return nullptr;
    for (const auto& food : StageSceneManager::UpgradesConfig->Food) {
        if (food.Name == name) return &food;
    }
    return nullptr;
}

int32_t OwnedLevel(const std::string& name) {
    M::UnlockedStageData* data = StageSceneManager::StageData();
    // An item without a stored entry is at level 0, the first entry of its upgrade list, so a
    // stage with no stored items still shows every item.
    if (!data || !data->StageItems) return 0;
    for (const auto& item : *data->StageItems) {
        if (item.Name == name) return item.Level;
    }
    return 0;
}

bool IsUnlocked(int32_t stageLevelToUnlock) {
    M::UnlockedStageData* data = StageSceneManager::StageData();
    const int32_t played = data && data->LevelsStars ? static_cast<int32_t>(data->LevelsStars->size()) : 0;
    // The level after the played ones counts as reached: with 4 entries in LevelsStars an item
    // that needs level 5 is unlocked, one that needs level 6 is not. Without stage data only items
    // needing level 1 or less are open.
    return played + 1 >= stageLevelToUnlock;
}

// The owned level as an index of the upgrade list: a stored level past the list counts
// as fully upgraded.
template <class Upgrades> int32_t LevelIndex(const Upgrades& upgrades, int32_t level) {
    // Callers must test for -1 before they index the list.
    if (upgrades.empty()) return -1;
    const int32_t last = static_cast<int32_t>(upgrades.size()) - 1;
    if (level > last) {
        engine::Log::Error("KitchenPopupManager: a stored level " + std::to_string(level) + " is past the upgrade list");
    }
    // With 5 entries a stored level 7 becomes index 4, so no next upgrade is found and nothing can
    // be bought. A negative level becomes 0.
    return std::clamp(level, 0, last);
}

// Taking away a negative price would add currency, so the upgrade handlers refuse one. A missing
// price is not negative and counts as free of charge here.
bool IsNegative(const std::optional<M::GeneralResources>& price) { return price && (price->Coin < 0 || price->Gem < 0); }

int32_t InitialRefillCount() {
    auto stage = StageSceneManager::SelectedStage();
    const M::StageConfig* config = stage ? StagesManager::GetStageConfig(*stage) : nullptr;
    // Zero when there is no stage or configuration; nothing then counts as missing and no refill
    // is offered.
    return config ? config->RefillableFoodInitialCount : 0;
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

} // namespace

void KitchenPopupManager::Awake() { Instance = this; }

void KitchenPopupManager::OnDestroy() {
    // A newer page may already have set Instance in its Awake, and that pointer must survive the
    // end of the old page.
    if (Instance == this) Instance = nullptr;
}

void KitchenPopupManager::Start() {
    for (auto& cell : _kitchenItems) {
        if (!cell) continue;
        const int32_t level = OwnedLevel(cell->ItemName());
        if (const M::KitchenItem* equipment = EquipmentConfig(cell->ItemName())) {
            // The first entry is the starting state, not an upgrade: 4 entries make 3 bullets.
            cell->Initialize(IsUnlocked(equipment->StageLevelToUnlock), static_cast<int32_t>(equipment->Upgrades.size()) - 1, level);
        } else if (const M::Food* food = FoodConfig(cell->ItemName())) {
            cell->Initialize(IsUnlocked(food->StageLevelToUnlock), static_cast<int32_t>(food->Upgrades.size()) - 1, level);
        }
    }
    if (_itemsScrollView) _itemsScrollView->SetVerticalNormalizedPosition(1);
    // Uses the same path as a tap, which fills the panel and marks the item as seen. It comes
    // after the loop because the panel's picture depends on the level that Initialize stores in
    // the cell.
    if (!_kitchenItems.empty() && _kitchenItems[0]) _kitchenItems[0]->OnItemClick();
    M::UnlockedStageData* data = StageSceneManager::StageData();
    // Asked for in this one stage, and only while its data holds no items; a missing stage record
    // does not count as an empty one.
    if (StageSceneManager::SelectedStage() == M::Stage::Tarvashi && data && (!data->StageItems || data->StageItems->empty()) &&
        TutorialManager::Instance) {
        TutorialManager::Instance->ShowTutorial(KitchenTutorialID);
    }
}

void KitchenPopupManager::OnKitchenItemClick(KitchenItem* item) {
    for (auto& cell : _kitchenItems) {
        // The clicked cell loses its highlight here too and puts it back itself once this call
        // returns.
        if (cell) cell->Unselect();
    }
    ShowItemInfo(item);
}

void KitchenPopupManager::ShowPrice(const std::optional<M::GeneralResources>& price, int32_t rewardXP) {
    // A missing price is shown like a zero one: both currency groups stay hidden, while the XP
    // reward is still shown. The caller decides whether the price group or the free group appears.
    const M::GeneralResources p = price.value_or(M::GeneralResources{});
    Show(_upgradeXPReward, true);
    if (_upgradeXPRewardText) _upgradeXPRewardText->text = std::to_string(rewardXP);
    Show(_upgradeCoinGroup, p.Coin > 0);
    Show(_upgradeGemGroup, p.Gem > 0);
    Show(_upgradePlusIcon, p.Coin > 0 && p.Gem > 0);
    if (_upgradeCoinText) _upgradeCoinText->text = std::to_string(p.Coin);
    if (_upgradeGemText) _upgradeGemText->text = std::to_string(p.Gem);
}

void KitchenPopupManager::ShowItemInfo(KitchenItem* item) {
    if (!item) return;
    if (_itemImage) _itemImage->sprite = item->ItemCurrentLevelSprite();
    // Everything that depends on the kind of item is hidden first and shown again only where it
    // applies. Otherwise a food chosen after a piece of equipment would keep the preparation time
    // and capacity rows.
    for (auto* stat : {_prepTimeStat.get(), _priceStat.get(), _capacityStat.get()}) {
        if (stat) stat->Disable();
    }
    for (auto* go : {&_refillEffect, &_refillGroup, &_refillButton, &_upgradeXPReward, &_freeUpgradeGroup, &_upgradePriceGroup}) {
        Show(*go, false);
    }
    const std::string& name = item->ItemName();
    if (const M::KitchenItem* equipment = EquipmentConfig(name)) {
        const bool unlocked = IsUnlocked(equipment->StageLevelToUnlock);
        Show(_isLockedUI, !unlocked);
        Show(_isUnlockedUI, unlocked);
        if (_unlockRequriedLevelText) _unlockRequriedLevelText->SetKey(RequiredLevelKey, {std::to_string(equipment->StageLevelToUnlock)});
        const int32_t l = LevelIndex(equipment->Upgrades, OwnedLevel(name));
        if (l >= 0) {
            const auto& current = equipment->Upgrades[static_cast<size_t>(l)];
            const bool hasNext = l + 1 < static_cast<int32_t>(equipment->Upgrades.size());
            const auto* next = hasNext ? &equipment->Upgrades[static_cast<size_t>(l + 1)] : nullptr;
            // The -1 stands for "no next level" and makes the row show the current value alone.
            if (_prepTimeStat) _prepTimeStat->Initialize(current.PrepTime, next ? next->PrepTime : -1);
            if (_capacityStat) _capacityStat->Initialize(current.Capacity, next ? next->Capacity : -1);
            // A locked item shows no price: it cannot be upgraded yet.
            if (next && unlocked) {
                ShowPrice(next->RequiredResources, next->RewardXP);
                // The ad takes the place of the price, and only when online, logged in and allowed
                // for the next level. The ad is requested now so that it can be loading before the
                // button is pressed.
                if (ServerManager::IsConnectedToServer() && AuthenticationManager::IsAuthenticated() && next->CanUpgradeWithAd) {
                    RewardedAdManager::RequestRewardedAd(M::AdPlacement::UpgradeKitchenItem);
                    Show(_freeUpgradeGroup, true);
                    Show(_upgradePriceGroup, false);
                } else {
                    Show(_freeUpgradeGroup, false);
                    Show(_upgradePriceGroup, true);
                }
            }
        }
    } else if (const M::Food* food = FoodConfig(name)) {
        const bool unlocked = IsUnlocked(food->StageLevelToUnlock);
        Show(_isLockedUI, !unlocked);
        Show(_isUnlockedUI, unlocked);
        if (_unlockRequriedLevelText) _unlockRequriedLevelText->SetKey(RequiredLevelKey, {std::to_string(food->StageLevelToUnlock)});
        const int32_t l = LevelIndex(food->Upgrades, OwnedLevel(name));
        if (l >= 0) {
            const auto& current = food->Upgrades[static_cast<size_t>(l)];
            const bool hasNext = l + 1 < static_cast<int32_t>(food->Upgrades.size());
            const auto* next = hasNext ? &food->Upgrades[static_cast<size_t>(l + 1)] : nullptr;
            if (_priceStat) _priceStat->Initialize(current.Price, next ? next->Price : -1);
            // The refill price belongs to the current level, not the next one, so a fully upgraded
            // food can still be refilled.
            if (current.RefillRequiredGem > 0 && unlocked) {
                M::UnlockedStageData* data = StageSceneManager::StageData();
                const int32_t remaining = data ? data->RefillableFoodRemainedCount : 0;
                if (_refillFoodCurrentAmountText) _refillFoodCurrentAmountText->SetKey(RefillAmountKey, {std::to_string(remaining)});
                const int32_t initial = InitialRefillCount();
                if (remaining < initial) {
                    // Only the missing portions are charged: at 2 gems each, with 10 at the start
                    // and 7 left, the price is 6. RefillPrice must use the same sum, as it decides
                    // what is really paid.
                    if (_refillFoodRequiredGem) _refillFoodRequiredGem->text = std::to_string(current.RefillRequiredGem * (initial - remaining));
                    Show(_refillButton, true);
                }
                // The amount left is shown even when nothing is missing; only the button is held
                // back.
                Show(_refillGroup, true);
            }
            if (next && unlocked) {
                ShowPrice(next->RequiredResources, next->RewardXP);
                Show(_upgradePriceGroup, true);
            }
        }
    }
    // This is the cell the buttons act on, so each refresh of the panel also sets their target.
    _currentlySelectedItem = item;
}

void KitchenPopupManager::Refresh(KitchenItem* item, int32_t newLevel) {
    if (const M::KitchenItem* equipment = EquipmentConfig(item->ItemName())) {
        item->Initialize(true, static_cast<int32_t>(equipment->Upgrades.size()) - 1, newLevel);
    } else if (const M::Food* food = FoodConfig(item->ItemName())) {
        item->Initialize(true, static_cast<int32_t>(food->Upgrades.size()) - 1, newLevel);
    }
    // The panel stays on the player's selection (an ad's answer may upgrade another cell).
    KitchenItem* selected = _currentlySelectedItem.get();
    ShowItemInfo(selected ? selected : item);
}

void KitchenPopupManager::OnUpgradeButtonClick() {
    KitchenItem* item = _currentlySelectedItem.get();
    auto stage = StageSceneManager::SelectedStage();
    if (!item || !stage) return;
    const std::string name = item->ItemName();
    if (const M::KitchenItem* equipment = EquipmentConfig(name)) {
        // The conditions are tested again on the current data, whatever the panel shows.
        const int32_t l = LevelIndex(equipment->Upgrades, OwnedLevel(name));
        if (!IsUnlocked(equipment->StageLevelToUnlock) || l < 0 || l + 1 >= static_cast<int32_t>(equipment->Upgrades.size())) {
            return;  // locked or fully upgraded: nothing to buy
        }
        const auto next = equipment->Upgrades[static_cast<size_t>(l + 1)];
        // The last check comes before the first change, so a refused purchase leaves level,
        // action, resources and XP as they were.
        if (IsNegative(next.RequiredResources) || !GeneralResourcesManager::CheckHasEnoughResources(next.RequiredResources, true)) {
            return;
        }
        int32_t newLevel = 0;
        // The new level, the action for the server, the price and the XP belong together.
        // `newLevel` is filled by reference and read right after, so the step must have run when
        // the call returns.
        RunAsOneStoreStep([&] {
            newLevel = GameplayProgressManager::UpgradeKitchenItem(*stage, name);
            auto action = std::make_unique<M::UpgradeKitchenItem>();
            action->Stage = *stage;
            action->KitchenItemName = name;
            action->IsUpgradedWithAd = false;
            GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
            GeneralResourcesManager::DecreasePlayerResources(next.RequiredResources);
            LevelUpManager::GiveXPToPlayer(next.RewardXP);
        });
        Refresh(item, newLevel);
    } else if (const M::Food* food = FoodConfig(name)) {
        const int32_t l = LevelIndex(food->Upgrades, OwnedLevel(name));
        if (!IsUnlocked(food->StageLevelToUnlock) || l < 0 || l + 1 >= static_cast<int32_t>(food->Upgrades.size())) {
            return;
        }
        const auto next = food->Upgrades[static_cast<size_t>(l + 1)];
        if (IsNegative(next.RequiredResources) || !GeneralResourcesManager::CheckHasEnoughResources(next.RequiredResources, true)) {
            return;
        }
        int32_t newLevel = 0;
        RunAsOneStoreStep([&] {
            // Equipment and food levels go through the same progress call; only the action type
            // sent to the server differs.
            newLevel = GameplayProgressManager::UpgradeKitchenItem(*stage, name);
            auto action = std::make_unique<M::UpgradeFood>();
            action->Stage = *stage;
            action->FoodName = name;
            GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
            GeneralResourcesManager::DecreasePlayerResources(next.RequiredResources);
            LevelUpManager::GiveXPToPlayer(next.RewardXP);
        });
        Refresh(item, newLevel);
    }
}

void KitchenPopupManager::OnUpgradeWithAdButtonClick() {
    KitchenItem* item = _currentlySelectedItem.get();
    auto stage = StageSceneManager::SelectedStage();
    if (!item || !stage) return;
    // The reward goes to the item selected when the ad started, and only while it is still
    // at that level with an ad upgrade next.
    const std::string name = item->ItemName();
    const int32_t level = OwnedLevel(name);
    const M::Stage adStage = *stage;
    // The ad's answer arrives later, when the page may be closed, so the callback holds Refs and
    // tests them before drawing. The upgrade itself needs neither and is granted without the page.
    engine::Ref<KitchenPopupManager> self(this);
    engine::Ref<KitchenItem> cell(item);
    RewardedAdManager::ShowRewardedAd<M::UpgradeKitchenItemWithAdResponse>(
        M::AdPlacement::UpgradeKitchenItem, [self, cell, name, level, adStage](const M::UpgradeKitchenItemWithAdResponse&) {
            // Looked up again by name instead of captured, because the configuration may have
            // changed while the ad ran.
            const M::KitchenItem* equipment = EquipmentConfig(name);
            // If the ad started at level 1 and the item has since been bought up to level 2, the
            // levels differ and the ad grants nothing. The raw stored level is used, so one past
            // the end of the list fails the size check instead of being clamped.
            const bool valid = equipment && StageSceneManager::SelectedStage() == adStage && OwnedLevel(name) == level &&
                               IsUnlocked(equipment->StageLevelToUnlock) &&
                               level + 1 < static_cast<int32_t>(equipment->Upgrades.size()) &&
                               equipment->Upgrades[static_cast<size_t>(level + 1)].CanUpgradeWithAd;
            if (!valid) {
                engine::Log::Error("KitchenPopupManager: the ad's upgrade of " + name + " no longer applies");
                return;
            }
            const int32_t rewardXP = equipment->Upgrades[static_cast<size_t>(level + 1)].RewardXP;
            int32_t newLevel = 0;
            // No resources are taken in this step, since the ad pays for the upgrade;
            // IsUpgradedWithAd tells the server so.
            RunAsOneStoreStep([&] {
                newLevel = GameplayProgressManager::UpgradeKitchenItem(adStage, name);
                auto action = std::make_unique<M::UpgradeKitchenItem>();
                action->Stage = adStage;
                action->KitchenItemName = name;
                action->IsUpgradedWithAd = true;
                GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
                LevelUpManager::GiveXPToPlayer(rewardXP);
            });
            if (self && cell) self->Refresh(cell.get(), newLevel);
        });
}

int32_t KitchenPopupManager::RefillPrice() const {
    KitchenItem* item = _currentlySelectedItem.get();
    const M::Food* food = item ? FoodConfig(item->ItemName()) : nullptr;
    M::UnlockedStageData* data = StageSceneManager::StageData();
    // Each reason against a refill gives 0, so the caller has a single value to test.
    if (!food || !data || !IsUnlocked(food->StageLevelToUnlock)) return 0;
    const int32_t l = LevelIndex(food->Upgrades, OwnedLevel(item->ItemName()));
    if (l < 0) return 0;
    const int32_t missing = InitialRefillCount() - data->RefillableFoodRemainedCount;
    const int32_t perPortion = food->Upgrades[static_cast<size_t>(l)].RefillRequiredGem;
    // Nothing missing, or no price per portion: no refill (never one that adds gems).
    return missing > 0 && perPortion > 0 ? perPortion * missing : 0;
}

void KitchenPopupManager::OnRefillFoodButtonClick() {
    KitchenItem* item = _currentlySelectedItem.get();
    auto stage = StageSceneManager::SelectedStage();
    // Worked out at the click from the current stock, not read from the text on the button.
    const int32_t gems = RefillPrice();
    if (!item || !stage || gems <= 0) return;
    if (!GeneralResourcesManager::CheckHasEnoughResources(0, gems, true)) return;
    const int32_t initial = InitialRefillCount();
    RunAsOneStoreStep([&] {
        // Receives the full starting count, not the number of missing portions, while the price
        // covers only the missing ones.
        GameplayProgressManager::RefillFood(*stage, initial);
        auto action = std::make_unique<M::RefillFood>();
        action->Stage = *stage;
        GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
        GeneralResourcesManager::DecreasePlayerResources(0, gems);
    });
    // The level is unchanged; the redraw is for the new amount left and the refill button.
    Refresh(item, OwnedLevel(item->ItemName()));
}

void KitchenPopupManager::OnBackButtonClick() {
    if (MainMenuManager::Instance) MainMenuManager::Instance->EnableMenuUI();
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    KitchenPopupManager::Instance = nullptr;
}};
} // namespace
