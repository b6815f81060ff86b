/*
 * Runs the main menu: on start it plays the entrance and launches two independent coroutines, one
 * fetching the server's menu data and one offering the intro tutorial. The answer fills
 * process-wide statics, which outlive the menu object, and may start a third coroutine that holds
 * the leaderboard reward back behind the other login rewards. Stage scenes load additively;
 * _isLoadingStageScene and _loadedStageSceneName together admit one stage at a time until
 * EnableMenuUI unloads it.
 */
#include "menu/MainMenuManager.h"

#include "Models/EnumNames.h"
#include "Models/GetPlayerMainMenuDataRequest.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/FirebaseManager.h"
#include "Networking/ServerManager.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/DailyRewardManager.h"
#include "menu/MainMenuHeaderManager.h"
#include "menu/RateUsPopup.h"
#include "menu/WelcomeBackRewardManager.h"
#include "menu/StageSceneManager.h"
#include "engine/Runtime.h"
#include "menu/StagesManager.h"
#include "shell/RewardPopup.h"
#include "shop/ShopManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"

using namespace engine;

void MainMenuManager::Awake() { Instance = this; }

void MainMenuManager::OnDestroy() {
    // When a new menu's Awake has run before the old menu is destroyed, Instance already points to
    // the new one and must be left alone.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void MainMenuManager::ResetStatics() {
    Instance = nullptr;
    IsLoadingStageSceneAfterLevelFinished = false;
    MainMenuData.reset();
    UseZarinPalPurchaseMethod = false;
    _isSentGetPlayerMainMenuDataRequestBefore = false;
    _creditedLeaderboardRank.reset();
}

void MainMenuManager::Start() {
    if (MainMenuHeaderManager::Instance) {
        MainMenuHeaderManager::Instance->MoveDown();
    }
    PlayClouds();
    StartCoroutine(MainMenuDataRoutine());
    StartCoroutine(IntroTutorialRoutine());
}

void MainMenuManager::PlayClouds() {
    if (_cloudsAnimator) {
        _cloudsAnimator->Play(CloudsIntroState);
    }
}

Routine MainMenuManager::MainMenuDataRoutine() {
    co_await WaitUntil{[] { return ServerManager::IsConnectedToServer() && AuthenticationManager::IsAuthenticated(); }};
    if (!ServerManager::Connection) {
        co_return;
    }
    FirebaseManager::SendFirebasePushNotificationTokenToServer();
    Pelmora::Models::GetPlayerMainMenuDataRequest request;
    request.IsFirstTimeSendingThisRequestInTheCurrentSession = !_isSentGetPlayerMainMenuDataRequestBefore;
    // The answer can come after the scene has gone, so the callback holds a Ref and tests it
    // instead of capturing this, which could dangle.
    Ref<MainMenuManager> self(this);
    ServerManager::Connection->Send<Pelmora::Models::GetPlayerMainMenuDataRequest,
                                    Pelmora::Models::GetPlayerMainMenuDataResponse>(
        request, [self](const Pelmora::Models::GetPlayerMainMenuDataResponse& response) {
            if (self) {
                self->OnMainMenuData(response);
            } else {
                // The menu was left before the answer: the shop's data is kept all the same.
                ShopManager::SetShopData(response.ShopBundles, response.ShopBundleSKUToBeShownInPopup);
                MainMenuData = response;
                UseZarinPalPurchaseMethod = response.UseZarinPalPurchaseMethod;
                _isSentGetPlayerMainMenuDataRequestBefore = true;
            }
        });
    RateUsPopup::CheckShowPopup();
}

void MainMenuManager::OnMainMenuData(const Pelmora::Models::GetPlayerMainMenuDataResponse& response) {
    ShopManager::SetShopData(response.ShopBundles, response.ShopBundleSKUToBeShownInPopup);
    MainMenuData = response;
    UseZarinPalPurchaseMethod = response.UseZarinPalPurchaseMethod;
    // Set on the answer rather than on sending, so a request that was never answered leaves the
    // next one still marked as the first.
    _isSentGetPlayerMainMenuDataRequestBefore = true;
    if (response.DailyLeaderboardReward) {
        StartCoroutine(LeaderboardRewardRoutine(*response.DailyLeaderboardReward));
    }
}

// The reward is taken by value because the routine waits across frames, longer than the response
// it came from is sure to live.
Routine MainMenuManager::LeaderboardRewardRoutine(Pelmora::Models::LeaderboardReward reward) {
    // The login's rewards in their order: the welcome-back reward, then the daily calendar,
    // each closed before this one opens.
    co_await WaitWhile{[] {
        return WelcomeBackRewardManager::IsPending() || DailyRewardManager::IsPending() ||
               WelcomeBackRewardManager::IsMenuBusy();
    }};
    ShowDailyLeaderboardReward(reward);
}

void MainMenuManager::ShowDailyLeaderboardReward(const std::optional<Pelmora::Models::LeaderboardReward>& reward) {
    if (!reward || !RewardPopup::Instance) {
        return;
    }
    // Only the presence of a rank is tested, not its value: once rank 3 was credited, a later
    // answer with rank 3 or rank 5 stops here. The missing-popup exit above comes earlier, so it
    // leaves the rank unrecorded and a later answer can still show the reward.
    if (_creditedLeaderboardRank) {
        Log::Info("The daily leaderboard reward of this session was credited already");
        return;
    }
    _creditedLeaderboardRank = reward->Rank;
    RewardPopup::Instance->Initialize(RewardPopupIcon::GiftBox, reward->Reward, LeaderboardRewardTitleKey,
                                      LeaderboardRewardDescriptionKey, nullptr, true,
                                      std::vector<std::string>{std::to_string(reward->Rank)});
}

Routine MainMenuManager::IntroTutorialRoutine() {
    // Level 1 with 0 XP marks a new player; a player at level 1 with 10 XP leaves here, before the
    // pending flag is ever raised.
    if (PlayerPrefsManager::GetInt(LevelUpManager::LevelKey) != 1 || PlayerPrefsManager::GetInt(LevelUpManager::XPKey) != 0) {
        co_return;
    }
    // Cleared on every way out, also when the routine is stopped with the scene.
    struct PendingFlag {
        bool& flag;
        explicit PendingFlag(bool& f) : flag(f) { flag = true; }
        ~PendingFlag() { flag = false; }
    } pending{_isIntroTutorialPending};
    co_await WaitForSeconds{IntroTutorialDelaySeconds};
    // The login's rewards first: the welcome's blocker would sit over their popups.
    co_await WaitWhile{[] {
        return WelcomeBackRewardManager::IsPending() || DailyRewardManager::IsPending() ||
               (RewardPopup::Instance && RewardPopup::Instance->_popup && RewardPopup::Instance->_popup->IsActive());
    }};
    // A stage opened in the meantime hides the menu: a welcome behind it would only hold
    // the stage's gates, so it waits for the next start of the menu.
    if (IsStageSceneLoaded() || IsLoadingStageScene()) {
        co_return;
    }
    if (TutorialManager::Instance) {
        TutorialManager::Instance->ShowTutorial(IntroTutorialID);
    }
}

// The enum's name doubles as the scene's name, so the two must match for the stage to open.
void MainMenuManager::LoadStageScene(Pelmora::Models::Stage stage, Pelmora::Models::OutroPage stageSceneInitialPage) {
    LoadStageScene(Pelmora::Models::EnumName(stage), stageSceneInitialPage);
}

void MainMenuManager::LoadStageScene(const std::string& sceneName, Pelmora::Models::OutroPage stageSceneInitialPage) {
    if (_isLoadingStageScene || _loadedStageSceneName) {
        return;
    }
    // Checked before the loading flag is raised: an unknown name would otherwise leave the flag up
    // and block later stages.
    if (!SceneManager::HasScene(sceneName)) {
        Log::Error("MainMenuManager: there is no scene " + sceneName);
        return;
    }
    _isLoadingStageScene = true;
    // Written before the load starts, so that the page is in place by the time the stage scene's
    // objects wake.
    StageSceneManager::StageInitialPage = stageSceneInitialPage;
    StartCoroutine(LoadStageSceneRoutine(sceneName));
}

Routine MainMenuManager::LoadStageSceneRoutine(std::string sceneName) {
    // The shared pointer stays in the coroutine frame until the routine ends, which keeps the
    // operation alive for the raw pointer captured by the wait.
    const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Additive);
    const AsyncOperation* operation = load.get();
    co_await WaitUntil{[operation] { return operation->isDone(); }};
    // The stage's canvases draw in screen space: they need no camera of the menu's.
    if (_mainMenu) {
        _mainMenu->SetActive(false);
    }
    _loadedStageSceneName = sceneName;
    _isLoadingStageScene = false;
}

void MainMenuManager::EnableMenuUI() {
    if (_mainMenu) {
        _mainMenu->SetActive(true);
    }
    if (_loadedStageSceneName) {
        // The name is read here, so the reset has to follow. The unload is not awaited: once the
        // name is cleared, a new stage can be requested at once.
        SceneManager::UnloadSceneAsync(*_loadedStageSceneName);
        _loadedStageSceneName.reset();
        StagesManager::InitializeStagesInMenu();
        PlayClouds();
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { MainMenuManager::ResetStatics(); }};
} // namespace
