/*
 * Decides what the menu's stage cards show, from the stage list, the saved unlocks and the
 * player's level. Start and a level-up both raise MustBeInitialized, and InitializeStagesInMenu
 * spends it on one rebuild of the cards. With no instance alive the flag stays raised, so the
 * request is not lost. A tap goes to the unlock popup, which reports a purchase back through
 * OnStageUnlockedSuccessfully.
 */
#include "menu/StagesManager.h"
#include "engine/Runtime.h"

#include <exception>

#include "Models/EnumNames.h"
#include "engine/Log.h"
#include "menu/MainMenuManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"

namespace M = Pelmora::Models;

void StagesManager::Awake() { Instance = this; }

void StagesManager::OnDestroy() {
    // Another instance may have set the pointer in its Awake before this one goes; it must not be
    // cleared then.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void StagesManager::ResetStatics() {
    Instance = nullptr;
    Stages.clear();
    MustBeInitialized = false;
}

std::vector<M::StageConfig> StagesManager::ReadStages() {
    try {
        auto stages = GameplayConfigsManager::ReadFile<std::vector<M::StageConfig>>({StagesFileName});
        if (!stages) {
            engine::Log::Error("StagesManager: there is no stage file; no stage is shown");
            return {};
        }
        return *stages;
    } catch (const std::exception&) {
        return {};  // logged by the reader
    }
}

const M::StageConfig* StagesManager::GetStageConfig(M::Stage stage) {
    if (Stages.empty()) {
        // An empty list is read on demand, so this works before Start has run. The pointer
        // returned below leads into Stages and dangles once Start or ResetStatics replaces the
        // content.
        Stages = ReadStages();
    }
    for (const auto& config : Stages) {
        if (config.Name == stage) {
            return &config;
        }
    }
    return nullptr;
}

void StagesManager::Start() {
    Stages = ReadStages();
    auto& unlocked = GameplayProgressManager::GameplayProgress().UnlockedStagesData;
    if (!unlocked || unlocked->empty()) {
        // The very first start: the stages that need no level and no price are open.
        for (const auto& config : Stages) {
            // Both conditions count: a stage at level 0 with a price stays closed here and is
            // shown for sale by BuildCards. A price that is present but zero still counts as a
            // price.
            if (config.MinRequiredLevel == 0 && !config.UnlockRequiredResources) {
                GameplayProgressManager::UnlockStage(config);
            }
        }
    }
    // Without the flag the next call would return at once and build nothing.
    MustBeInitialized = true;
    InitializeStagesInMenu();
}

void StagesManager::InitializeStagesInMenu() {
    if (!MustBeInitialized || !Instance) {
        return;
    }
    MustBeInitialized = false;
    Instance->BuildCards();
}

void StagesManager::BuildCards() {
    const int32_t level = PlayerPrefsManager::GetInt(LevelUpManager::LevelKey);
    for (const auto& config : Stages) {
        ::Stage* card = GetStageByName(config.Name);
        if (!card) {
            continue;
        }
        // The unlock is tested before the level, so an open stage stays open whatever level it
        // asks for. Otherwise, with a required level of 5, a player at 4 gets a locked card and
        // one at 5 a card for sale.
        if (GameplayProgressManager::GetUnlockedStageData(config.Name)) {
            card->Initialize(config.Name, true, false);
        } else if (level < config.MinRequiredLevel) {
            card->Initialize(config.Name, false, false);
        } else {
            card->Initialize(config.Name, false, true);
        }
    }
}

void StagesManager::InitializeStagesAfterLevelUp() {
    MustBeInitialized = true;
    // The flag stays raised on this path, so a later InitializeStagesInMenu does the work.
    if (MainMenuManager::Instance && MainMenuManager::Instance->IsStageSceneLoaded()) {
        return;  // rebuilt when the menu shows again
    }
    InitializeStagesInMenu();
}

void StagesManager::OnButtonClick(M::Stage stage, bool isLocked) {
    const M::StageConfig* config = GetStageConfig(stage);
    if (!config) {
        engine::Log::Error("StagesManager: the stage " + M::EnumName(stage) + " has no configuration");
        return;
    }
    if (!_unlockStagePopup) {
        return;
    }
    // A locked stage passes on only its level, which leaves the popup with nothing to buy.
    if (isLocked) {
        _unlockStagePopup->Initialize(stage, config->MinRequiredLevel);
    } else {
        _unlockStagePopup->Initialize(*config);
    }
}

void StagesManager::OnStageUnlockedSuccessfully(M::Stage stage) {
    // One card changes, so the others are not rebuilt.
    if (::Stage* card = GetStageByName(stage)) {
        card->Initialize(stage, true, false);
    }
}

::Stage* StagesManager::GetStageByName(M::Stage stage) {
    // A value without its own case ends at the _tarvashi card.
    switch (stage) {
    case M::Stage::Kababi: return _kababi.get();
    case M::Stage::Pastry: return _pastry.get();
    case M::Stage::Pizza: return _pizza.get();
    default: return _tarvashi.get();
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { StagesManager::ResetStatics(); }};
} // namespace
