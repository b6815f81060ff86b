/*
 * Subscribes the menu's managers to signals raised by the state and shell code, and holds those
 * connections in one static object. The header and the main menu are looked up through their
 * static Instance when a signal arrives, so connecting does not need a menu to exist, and a signal
 * raised without one is skipped for them. The achievement, stage, task and upgrade handlers are
 * static calls that run either way.
 */
#include "menu/MenuHooks.h"

#include <optional>
#include <string>
#include <vector>

#include "menu/AchievementsManager.h"
#include "menu/MainMenuHeaderManager.h"
#include "menu/MainMenuManager.h"
#include "menu/RestaurantItemsManager.h"
#include "menu/StageTasksManager.h"
#include "menu/StagesManager.h"
#include "shell/LocalNotificationManager.h"
#include "shell/PauseMenu.h"
#include "shell/RewardPopup.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"

using Pelmora::Models::AchievementAction;

namespace {

// Without a header the update is skipped and nothing is queued for a later one.
void UpdateHeaderResources() {
    if (MainMenuHeaderManager::Instance) {
        MainMenuHeaderManager::Instance->UpdateResources();
    }
}

void UpdateHeaderXP() {
    if (MainMenuHeaderManager::Instance) {
        MainMenuHeaderManager::Instance->UpdateXP();
    }
}

// Shared by the start level signal and the level up signal; each raise counts as one LevelUp
// action.
void CountLevelUp() {
    AchievementsManager::OnAchievementActionDone(AchievementAction::LevelUp, 1, std::nullopt);
}

// Each field's signal type must match the argument list of the signal it is connected to.
struct Connections {
    engine::Signal<>::Connection resourcesChanged, startLevelReached, leveledUpAchievements, leveledUpStages,
        xpChanged, serverTotals, configsUpdated, progressLoaded, menuButton, scheduleRestoring;
    engine::Signal<int32_t>::Connection coinsCredited;
    engine::Signal<Pelmora::Models::TaskAction, int32_t,
                   const std::optional<std::vector<std::string>>&>::Connection taskActionDone;
    engine::Signal<int32_t, int32_t, std::optional<engine::Vector3>,
                   std::optional<engine::Vector3>>::Connection rewardClaimed;
};

} // namespace

void ConnectMenuHooks() {
    static std::optional<Connections> connections;
    // A second pass would subscribe each handler again: a credit of 50 coins would then count as
    // 100 towards the achievements.
    if (connections) {
        return;
    }
    Connections& c = connections.emplace();
    c.resourcesChanged = GeneralResourcesManager::ResourcesChanged().Connect(0, UpdateHeaderResources);
    c.coinsCredited = GeneralResourcesManager::CoinsCredited().Connect(0, [](int32_t coins) {
        AchievementsManager::OnAchievementActionDone(AchievementAction::WinCoin, coins, std::nullopt);
    });
    c.startLevelReached = LevelUpManager::StartLevelReached().Connect(0, CountLevelUp);
    // LeveledUp has two subscribers here, and their order comes from the constants in
    // LevelUpManager, not from the sequence of these statements.
    c.leveledUpAchievements =
        LevelUpManager::LeveledUp().Connect(LevelUpManager::LeveledUpAchievementsOrder, CountLevelUp);
    c.leveledUpStages = LevelUpManager::LeveledUp().Connect(
        LevelUpManager::LeveledUpStagesOrder, [] { StagesManager::InitializeStagesAfterLevelUp(); });
    c.xpChanged = LevelUpManager::XPChanged().Connect(0, UpdateHeaderXP);
    // The totals can change both the wallet and the XP, so both parts of the header are refreshed.
    c.serverTotals = GameplayActionsManager::ServerTotalsApplied().Connect(0, [] {
        UpdateHeaderResources();
        UpdateHeaderXP();
    });
    c.configsUpdated =
        GameplayConfigsManager::ConfigsUpdated().Connect(0, [] { AchievementsManager::Initialize(); });
    c.progressLoaded =
        GameplayProgressManager::ProgressLoaded().Connect(0, [] { AchievementsManager::Initialize(); });
    c.taskActionDone = GameplayProgressManager::TaskActionDone().Connect(
        0, [](Pelmora::Models::TaskAction action, int32_t amount,
              const std::optional<std::vector<std::string>>& targets) {
            StageTasksManager::OnTaskActionDone(action, amount, targets);
        });
    c.scheduleRestoring = LocalNotificationManager::ScheduleRestoring().Connect(
        0, [] { RestaurantItemsManager::RegisterRunningUpgradeNotifications(); });
    c.menuButton = PauseMenu::MenuButtonClicked().Connect(0, [] {
        if (MainMenuManager::Instance) {
            MainMenuManager::Instance->EnableMenuUI();
        }
    });
    // The two integers are ignored because this handler only plays particles and credits nothing.
    // Each position is optional: with coinFrom set and gemFrom empty, only the coin animation
    // runs.
    c.rewardClaimed =
        RewardPopup::Claimed().Connect(0, [](int32_t, int32_t, std::optional<engine::Vector3> coinFrom,
                                             std::optional<engine::Vector3> gemFrom) {
            if (auto* header = MainMenuHeaderManager::Instance) {
                if (coinFrom) {
                    header->PlayCoinParticlesAnimation(*coinFrom);
                }
                if (gemFrom) {
                    header->PlayGemParticlesAnimation(*gemFrom);
                }
            }
        });
}
