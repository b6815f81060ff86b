#pragma once
#include <optional>
#include <string>

#include "Models/GetPlayerMainMenuDataResponse.h"
#include "Models/LeaderboardReward.h"
#include "Models/Stage.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "state/Configs/OutroPage.h"

// The main menu: at every load it slides the header in, asks the server for the menu's
// data once connected and logged in, and offers the first tutorial to a new player. It
// loads a stage's scene on top of the menu (hiding the menu's own UI) and takes it away.
class MainMenuManager : public engine::Component {
public:
    static constexpr const char* CloudsIntroState = "CloudsIntro";
    static constexpr const char* IntroTutorialID = "Intro";
    static constexpr float IntroTutorialDelaySeconds = 2;
    static constexpr const char* LeaderboardRewardTitleKey = "reward_popup_daily_leaderboard_title";
    static constexpr const char* LeaderboardRewardDescriptionKey = "reward_popup_daily_leaderboard_description";

    static inline MainMenuManager* Instance = nullptr;
    // True while a finished level brings the menu and its stage back.
    static inline bool IsLoadingStageSceneAfterLevelFinished = false;

    // The last answer of the menu's data request in this process (the shop's bundles, the
    // payment switch), kept for the shop.
    static inline std::optional<Pelmora::Models::GetPlayerMainMenuDataResponse> MainMenuData;
    static inline bool UseZarinPalPurchaseMethod = false;
    static bool IsSentGetPlayerMainMenuDataRequestBefore() { return _isSentGetPlayerMainMenuDataRequestBefore; }

    // Opens the stage's scene on `stageSceneInitialPage`; ignored while one is loading or loaded.
    void LoadStageScene(const std::string& sceneName, Pelmora::Models::OutroPage stageSceneInitialPage);
    void LoadStageScene(Pelmora::Models::Stage stage, Pelmora::Models::OutroPage stageSceneInitialPage);
    // Shows the menu again and takes a loaded stage scene away.
    void EnableMenuUI();
    bool IsStageSceneLoaded() const { return _loadedStageSceneName.has_value(); }
    bool IsLoadingStageScene() const { return _isLoadingStageScene; }
    // A new player's welcome tutorial is waiting for its moment: other popups hold back
    // until it has been shown, so they do not sit under its blocker.
    bool IsIntroTutorialPending() const { return _isIntroTutorialPending; }

    // Resets the process-wide statics (tests).
    static void ResetStatics();

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _mainMenu;
    engine::Ref<engine::Camera> _mainMenuCamera;
    engine::Ref<engine::Animator> _cloudsAnimator;

private:
    bool _isIntroTutorialPending = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    engine::Routine LoadStageSceneRoutine(std::string sceneName);
    engine::Routine MainMenuDataRoutine();
    engine::Routine IntroTutorialRoutine();
    void OnMainMenuData(const Pelmora::Models::GetPlayerMainMenuDataResponse& response);
    engine::Routine LeaderboardRewardRoutine(Pelmora::Models::LeaderboardReward reward);
    void ShowDailyLeaderboardReward(const std::optional<Pelmora::Models::LeaderboardReward>& reward);
    void PlayClouds();

    static inline bool _isSentGetPlayerMainMenuDataRequestBefore = false;
    // The rank whose leaderboard reward this process already credited: an answer that
    // repeats it credits nothing again.
    static inline std::optional<int32_t> _creditedLeaderboardRank;

    std::optional<std::string> _loadedStageSceneName;
    bool _isLoadingStageScene = false;
};
