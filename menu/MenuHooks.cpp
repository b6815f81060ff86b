/*
 * Joins the menu's managers to the systems beneath them in two directions: signals push changes
 * such as wallet, level and kitchen reports into the managers, while callbacks given to StageHost
 * let the kitchen level pull the stage's state. ConnectMenuHooks sets this up on its first call
 * and keeps the connections in a function static. They outlast a menu scene, so the handlers
 * capture nothing and look up the menu's objects anew at each call.
 */
#include "menu/MenuHooks.h"

#include <optional>
#include <string>
#include <vector>

#include "Networking/AuthenticationManager.h"
#include "gameplay/run/KitchenReports.h"
#include "gameplay/run/StageHost.h"
#include "menu/AchievementsManager.h"
#include "menu/MainMenuHeaderManager.h"
#include "menu/MainMenuManager.h"
#include "menu/RestaurantItemsManager.h"
#include "menu/StageSceneManager.h"
#include "menu/StageTasksManager.h"
#include "menu/StagesManager.h"
#include "shell/LocalNotificationManager.h"
#include "shell/PauseMenu.h"
#include "shell/RewardPopup.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/ShopRewards.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"

using Pelmora::Models::AchievementAction;

namespace {

// The header may be absent when the wallet changes; nothing is queued for it, since a refresh
// reads the store afresh.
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

// Shared by StartLevelReached and LeveledUp: one start signal followed by two level-ups reports 1
// + 1 + 1 = 3 to the achievements, so the starting level counts too.
void CountLevelUp() {
    AchievementsManager::OnAchievementActionDone(AchievementAction::LevelUp, 1, std::nullopt);
}

// The two origins are independent: with only coinFrom set, coins fly and the gem flight is
// skipped; with both empty nothing plays. This is the visual part alone and credits nothing
// itself.
void PlayRewardFlights(std::optional<engine::Vector3> coinFrom, std::optional<engine::Vector3> gemFrom) {
    if (auto* header = MainMenuHeaderManager::Instance) {
        if (coinFrom) {
            header->PlayCoinParticlesAnimation(*coinFrom);
        }
        if (gemFrom) {
            header->PlayGemParticlesAnimation(*gemFrom);
        }
    }
}

// The stage scene's and the main menu's answers to the kitchen level played from them.
StageHost::Answers StageAnswers() {
    // The callbacks run when the kitchen asks, not at registration, so they read the state of that
    // moment, and those that need an Instance check it first.
    StageHost::Answers answers;
    answers.progress = [] { return StageSceneManager::StageData(); };
    answers.openStage = []() -> std::optional<Pelmora::Models::Stage> {
        return StageSceneManager::Instance ? std::optional(StageSceneManager::Instance->StageName()) : std::nullopt;
    };
    // The pointer leads into the static optional itself, not to a copy, so it holds only until
    // that config is reset; null means that none is set.
    answers.upgrades = []() -> const Pelmora::Models::UpgradesConfig* {
        return StageSceneManager::UpgradesConfig ? &*StageSceneManager::UpgradesConfig : nullptr;
    };
    answers.restaurantItemsBonus = [] { return StageSceneManager::UpdateRestaurantItemsAggregatedStats(); };
    answers.hasBurntFoodBefore = [] { return StageTasksManager::HasBurntFoodBefore(); };
    answers.returnStarted = [] { MainMenuManager::IsLoadingStageSceneAfterLevelFinished = true; };
    // True says that a menu took the request, not that loading began: LoadStageScene returns early
    // when a stage is loading or loaded, or when the scene is unknown.
    answers.openStageScene = [](const std::string& sceneName, Pelmora::Models::OutroPage page) {
        if (!MainMenuManager::Instance) {
            return false;
        }
        MainMenuManager::Instance->LoadStageScene(sceneName, page);
        return true;
    };
    answers.setStageInitialPage = [](Pelmora::Models::OutroPage page) { StageSceneManager::StageInitialPage = page; };
    answers.isOpeningStage = [] { return MainMenuManager::Instance && MainMenuManager::Instance->IsLoadingStageScene(); };
    answers.returnFinished = [] { MainMenuManager::IsLoadingStageSceneAfterLevelFinished = false; };
    return answers;
}

struct Connections {
    engine::Signal<>::Connection resourcesChanged, startLevelReached, leveledUpAchievements, leveledUpStages,
        xpChanged, serverTotals, configsUpdated, progressLoaded, menuButton, scheduleRestoring, levelSceneStarting;
    engine::Signal<const Pelmora::Models::PlayerData&>::Connection playerDataSet;
    engine::Signal<Pelmora::Models::TaskAction, int32_t, const KitchenReports::Targets&>::Connection kitchenTaskDone;
    engine::Signal<AchievementAction, int32_t, const std::optional<std::string>&>::Connection kitchenAchievementDone;
    engine::Signal<AchievementAction>::Connection kitchenStreakBroken;
    engine::Signal<std::optional<engine::Vector3>, std::optional<engine::Vector3>>::Connection shopRewardsClaimed;
    engine::Signal<int32_t>::Connection coinsCredited;
    engine::Signal<Pelmora::Models::TaskAction, int32_t,
                   const std::optional<std::vector<std::string>>&>::Connection taskActionDone;
    engine::Signal<int32_t, int32_t, std::optional<engine::Vector3>,
                   std::optional<engine::Vector3>>::Connection rewardClaimed;
};

} // namespace

void ConnectMenuHooks() {
    // An engaged optional marks the hooks as connected. It is filled before the first Connect, so
    // a second call, even a nested one, returns at the guard and no handler is registered twice; a
    // double registration would count 50 won coins as 100.
    static std::optional<Connections> connections;
    if (connections) {
        return;
    }
    Connections& c = connections.emplace();
    c.resourcesChanged = GeneralResourcesManager::ResourcesChanged().Connect(0, UpdateHeaderResources);
    c.coinsCredited = GeneralResourcesManager::CoinsCredited().Connect(0, [](int32_t coins) {
        AchievementsManager::OnAchievementActionDone(AchievementAction::WinCoin, coins, std::nullopt);
    });
    c.startLevelReached = LevelUpManager::StartLevelReached().Connect(0, CountLevelUp);
    // LeveledUp has two handlers, and the order values passed to Connect, not the order of these
    // statements, decide which runs first.
    c.leveledUpAchievements =
        LevelUpManager::LeveledUp().Connect(LevelUpManager::LeveledUpAchievementsOrder, CountLevelUp);
    c.leveledUpStages = LevelUpManager::LeveledUp().Connect(
        LevelUpManager::LeveledUpStagesOrder, [] { StagesManager::InitializeStagesAfterLevelUp(); });
    c.xpChanged = LevelUpManager::XPChanged().Connect(0, UpdateHeaderXP);
    c.serverTotals = GameplayActionsManager::ServerTotalsApplied().Connect(0, [] {
        UpdateHeaderResources();
        UpdateHeaderXP();
    });
    // Initialize is hooked to both the configs and the progress, so whichever arrives last runs it
    // with the other already in place.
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
    // The two integers are dropped because the flights need only their origins;
    // ShopRewards::Claimed carries just the origins and connects the function directly.
    c.rewardClaimed =
        RewardPopup::Claimed().Connect(0, [](int32_t, int32_t, std::optional<engine::Vector3> coinFrom,
                                             std::optional<engine::Vector3> gemFrom) {
            PlayRewardFlights(coinFrom, gemFrom);
        });
    c.shopRewardsClaimed = ShopRewards::Claimed().Connect(0, PlayRewardFlights);
    // Registered as a callable, not a value: the switch is false until the server's menu data
    // arrives and may change with a later answer.
    InAppPurchaseManager::RegisterPurchaseMethodChoice([] { return MainMenuManager::UseZarinPalPurchaseMethod; });
    c.playerDataSet = AuthenticationManager::PlayerDataSet().Connect(0, [](const Pelmora::Models::PlayerData& data) {
        RestaurantItemsManager::CanSkipRestaurantItemUpgradeWithAd = data.CanSkipRestaurantItemUpgradeWithAd;
    });

    // The kitchen level below: its reports, its questions about the stage and the way back.
    c.kitchenTaskDone = KitchenReports::TaskActionDone().Connect(
        0, [](Pelmora::Models::TaskAction action, int32_t amount, const KitchenReports::Targets& targets) {
            StageTasksManager::OnTaskActionDone(action, amount, targets);
        });
    c.kitchenAchievementDone = KitchenReports::AchievementActionDone().Connect(
        0, [](AchievementAction action, int32_t amount, const std::optional<std::string>& target) {
            AchievementsManager::OnAchievementActionDone(action, amount, target);
        });
    c.kitchenStreakBroken = KitchenReports::StreakBroken().Connect(
        0, [](AchievementAction action) { AchievementsManager::ResetConsecutiveAchievement(action); });
    StageHost::Register(StageAnswers());
    // Counterpart of the MoveDown in MainMenuManager::Start: the header leaves as a level scene
    // starts.
    c.levelSceneStarting = StageHost::LevelSceneStarting().Connect(0, [] {
        if (MainMenuHeaderManager::Instance) {
            MainMenuHeaderManager::Instance->MoveUp();
        }
    });
}
