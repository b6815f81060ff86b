/*
 * Opens a choice of appliance upgrades, holds the game's clock while it is open and applies the
 * one upgrade chosen. Initialize prepares the options and opens the popup if at least one can
 * still rise. A click comes back through the option's callback to OnUpgradeClicked, which has the
 * tables written, the kitchen reloaded and the popup closed. The static CanUpgrade lets one choice
 * through per opening, while _isPausing records whether this popup owes the clock a PopPause.
 */
#include "festival/FoodFestivalUpgradeKitchenEquipmentPopup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "gameplay/kitchen/AutomaticFoodPreparationAppliance.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/kitchen/Draggable.h"
#include "gameplay/kitchen/GameplayItemSpriteSetter.h"
#include "gameplay/kitchen/KitchenEquipmentCapacitySetter.h"
#include "gameplay/kitchen/ManualFoodPreparationAppliance.h"

using namespace engine;

void FoodFestivalUpgradeKitchenEquipmentPopup::Initialize() {
    Ref<FoodFestivalUpgradeKitchenEquipmentPopup> self(this);
    bool anyUpgradable = false;
    for (const auto& option : _upgradeOptions) {
        if (!option) {
            continue;
        }
        // The option keeps this callback, so it checks that the popup still exists before using
        // it.
        option->Initialize([self](FoodFestivalUpgradeKitchenEquipmentOption& chosen) {
            if (self) {
                self->OnUpgradeClicked(chosen);
            }
        });
        // Read after the option's Initialize, which is what sets IsMaxLevel for the current level.
        anyUpgradable = anyUpgradable || !option->IsMaxLevel();
    }
    if (!anyUpgradable) {
        return;
    }
    // One pause however many difficulty steps reach an open popup.
    if (!_isPausing) {
        Time::PushPause();
        _isPausing = true;
    }
    CanUpgrade = true;
    if (_popup) {
        _popup->EnablePopup();
    }
}

// The run's tables first, then every appliance reads them again, then the popup closes and
// the clock goes on.
void FoodFestivalUpgradeKitchenEquipmentPopup::OnUpgradeClicked(FoodFestivalUpgradeKitchenEquipmentOption& option) {
    if (!CanUpgrade) {
        return;
    }
    option.Upgrade();
    ReinitializeKitchen();
    OnEquipmentUpgraded();
}

// Clearing CanUpgrade makes a further click on any option do nothing until Initialize opens the
// popup again.
void FoodFestivalUpgradeKitchenEquipmentPopup::OnEquipmentUpgraded() {
    ReleasePause();
    CanUpgrade = false;
    if (_popup) {
        _popup->DisablePopup();
    }
}

void FoodFestivalUpgradeKitchenEquipmentPopup::ReinitializeKitchen() {
    constexpr bool includeInactive = true;
    for (auto* setter : FindObjectsOfType<KitchenEquipmentCapacitySetter>(includeInactive)) setter->Initialize();
    for (auto* appliance : FindObjectsOfType<AutomaticFoodPreparationAppliance>(includeInactive)) appliance->Initialize();
    for (auto* appliance : FindObjectsOfType<ManualFoodPreparationAppliance>(includeInactive)) appliance->Initialize();
    for (auto* appliance : FindObjectsOfType<CookingAppliance>(includeInactive)) appliance->Initialize();
    for (auto* setter : FindObjectsOfType<GameplayItemSpriteSetter>(includeInactive)) setter->Initialize();
    for (auto* draggable : FindObjectsOfType<Draggable>(includeInactive)) draggable->ResetPosition();
}

void FoodFestivalUpgradeKitchenEquipmentPopup::OnDestroy() {
    // A run scene unloaded with the popup open must not leave the game paused.
    if (_isPausing) {
        // The flag is static and outlives this popup, so it would stay true after the scene is
        // gone. A popup that holds no pause leaves it alone.
        CanUpgrade = false;
    }
    ReleasePause();
}

// The flag makes repeated calls harmless: closing after an upgrade and then being destroyed pops
// the clock once, matching the single push.
void FoodFestivalUpgradeKitchenEquipmentPopup::ReleasePause() {
    if (_isPausing) {
        _isPausing = false;
        Time::PopPause();
    }
}

namespace {
const engine::StaticReset resetStatics{[] { FoodFestivalUpgradeKitchenEquipmentPopup::CanUpgrade = false; }};
}
