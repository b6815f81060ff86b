/*
 * Shows a finished level's result and leads back to the stage. Initialize fills the texts, rewards
 * and ad offer before opening the popup, then a coroutine reveals the stars one by one. The ad
 * button passes on a callback that pays the reward and updates the popup if it still exists.
 * Continue and Return share one click flag and one routine, which loads the menu and stage before
 * it unloads the level scene.
 */
#include "gameplay/level/LevelFinishPopup.h"

#include "Models/EnumNames.h"
#include "Models/WatchAdAfterWinLevelResponse.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/level/LevelAds.h"
#include "gameplay/run/StageHost.h"
#include "state/GeneralResourcesManager.h"
#include "state/PlayerPrefsManager.h"
#include "engine/Runtime.h"

using namespace engine;
using namespace Pelmora::Models;

namespace {
// The three helpers skip an unset reference, so a scene may leave out parts of the popup.
void Show(const Ref<GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}
void ShowText(const Ref<Text>& text, bool shown) {
    if (text) {
        text->gameObject().SetActive(shown);
    }
}
void Write(const Ref<Text>& text, int32_t value) {
    if (text) {
        text->text = std::to_string(value);
    }
}
} // namespace

void LevelFinishPopup::Initialize(const LevelResult& result, int32_t stars,
                                  const std::optional<GeneralResources>& extraRewards, bool canWatchAd) {
    if (_popupBGImage) {
        // One star is enough for a win; the background, title and hint all follow this same limit.
        _popupBGImage->sprite = stars >= 1 ? _popupBGLevelWinSprite : _popupBGLevelLoseSprite;
    }
    Write(_gainedMoneyText, result.Money);
    Write(_gainedTipText, result.Tip);
    Write(_servedCustomersText, result.ServedCustomers);
    Write(_notServedCustomersText, result.NotServedCustomers);
    Write(_totalIncomeText, result.Income());
    // Read from the stored wallet and not from the result, so the level's rewards must have been
    // given before the popup opens.
    Write(_totalCoinText, PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey, 0));
    if (_titleTextLocalize) {
        _titleTextLocalize->SetKey(stars >= 1 ? WinTitleKey : LoseTitleKey,
                                   {std::to_string(GameplaySceneInitializer::LevelNumber)});
    }
    Show(_loseHint, stars < 1);

    if (extraRewards) {
        Show(_extraRewardCoin, extraRewards->Coin > 0);
        Show(_extraRewardGem, extraRewards->Gem > 0);
        ShowText(_extraRewardCoinText, extraRewards->Coin > 0);
        ShowText(_extraRewardGemText, extraRewards->Gem > 0);
        Write(_extraRewardCoinText, extraRewards->Coin);
        Write(_extraRewardGemText, extraRewards->Gem);
    }
    // Set in both cases: with no rewards the parent hides the whole row, and the icons inside need
    // no reset.
    Show(_extraRewardsParent, extraRewards.has_value());

    if (canWatchAd) {
        // An offer without a configured reward falls back to default resources instead of reading
        // an empty optional.
        const GeneralResources rewards =
            AdAfterWinLevelConfig && AdAfterWinLevelConfig->Rewards ? *AdAfterWinLevelConfig->Rewards : GeneralResources{};
        Show(_adRewardCoin, rewards.Coin > 0);
        Show(_adRewardGem, rewards.Gem > 0);
        // An amount of nothing shows neither its icon nor a bare "0".
        ShowText(_adRewardCoinText, rewards.Coin > 0);
        ShowText(_adRewardGemText, rewards.Gem > 0);
        Write(_adRewardCoinText, rewards.Coin);
        Write(_adRewardGemText, rewards.Gem);
        // The visible tag is also what marks the reward as claimed, so it is hidden whenever a new
        // offer is shown.
        Show(_adRewardIsClaimedTag, false);
    }
    Show(_adRewardParent, canWatchAd);

    // Hidden before the popup opens, so that no star is seen ahead of its turn in ActivateStars.
    Show(_star1, false);
    Show(_star2, false);
    Show(_star3, false);
    if (_popup) {
        _popup->EnablePopup();
    }
    StartCoroutine(ActivateStars(stars));
    LevelAds::LevelEnded();
    if (TutorialManager::Instance) {
        TutorialManager::Instance->ShowTutorial(AchievementTutorialID);
    }
}

// The waits run in full whatever the count, and add up to 0.5, 1.25 and 1.75 seconds. With two
// stars the first appears at 0.5 with the particles, the second at 1.25, and the third step shows
// nothing.
Routine LevelFinishPopup::ActivateStars(int32_t stars) {
    co_await WaitForSeconds{0.5f};
    if (stars > 0) {
        Show(_star1, true);
        Show(_particles, true);
    }
    co_await WaitForSeconds{0.75f};
    if (stars > 1) {
        Show(_star2, true);
    }
    co_await WaitForSeconds{0.5f};
    if (stars > 2) {
        Show(_star3, true);
    }
}

void LevelFinishPopup::OnAdButtonClick() {
    // The claimed tag serves as the state: once it is shown, further clicks do nothing. Until the
    // answer arrives the button still responds.
    if (_adRewardIsClaimedTag && _adRewardIsClaimedTag->activeSelf()) {
        return;
    }
    // The answer may come after the popup is gone. The reward and the static permission are
    // handled either way; the Ref guards just the parts that touch the popup.
    Ref<LevelFinishPopup> self(this);
    LevelAds::ShowAfterWinAd([self](const WatchAdAfterWinLevelResponse& response) {
        if (AdAfterWinLevelConfig && AdAfterWinLevelConfig->Rewards) {
            GeneralResourcesManager::GiveRewardToPlayer(AdAfterWinLevelConfig->Rewards);
        }
        // The server's answer decides whether the next won level may offer an ad: GameplayManager
        // reads this flag when its customers have gone.
        CanWatchAdAfterWinLevel = response.CanWatchAdAfterWinLevel;
        if (self) {
            Show(self->_adRewardIsClaimedTag, true);
            // The wallet's row shows the coins the ad has just added.
            Write(self->_totalCoinText, PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey, 0));
        }
    });
}

void LevelFinishPopup::OnContinueButtonClick() {
    // The flag is shared with the Return button, so two quick clicks on either cannot start the
    // scene change twice.
    if (_isButtonClicked) {
        return;
    }
    _isButtonClicked = true;
    // The level chooses the page to return to; with no config the level selection is used.
    StartCoroutine(LoadStageScene(GameplayManager::LevelConfig ? GameplayManager::LevelConfig->OutroPage
                                                               : OutroPage::LevelSelection));
}

void LevelFinishPopup::OnReturnButtonClick() {
    if (_isButtonClicked) {
        return;
    }
    _isButtonClicked = true;
    // Return goes to the level selection whatever page the level names.
    StartCoroutine(LoadStageScene(OutroPage::LevelSelection));
}

// Back to the stage on top of the level: the menu and the stage scene load again, then
// the level scene goes.
Routine LevelFinishPopup::LoadStageScene(OutroPage page) {
    // Taken from PlayedStage because the stage scene itself was unloaded when the level began.
    const std::string stageName = EnumName(GameplaySceneInitializer::PlayedStage);
    const std::string levelSceneName = stageName + GameplaySceneSuffix;
    StageHost::ReturnStarted();
    // Loads are held at the routine's own scope: the compiler mishandles a shared handle
    // that lives in a block around a suspension (it is released twice).
    std::shared_ptr<AsyncOperation> menuLoad;
    // Skipped when the menu is already loaded or no such scene exists; menuLoad then stays empty
    // and nothing is waited for.
    if (!SceneManager::IsSceneLoaded(MainMenuSceneName) && SceneManager::HasScene(MainMenuSceneName)) {
        menuLoad = SceneManager::LoadSceneAsync(MainMenuSceneName, LoadSceneMode::Additive);
    }
    if (menuLoad) {
        const AsyncOperation* load = menuLoad.get();
        co_await WaitUntil{[load] { return load->isDone(); }};
    }
    // The level's camera keeps drawing until the level scene goes.
    Ref<Camera> menuCamera;
    // Takes the first camera found under the menu's roots and stops there.
    if (Scene* menuScene = SceneManager::GetSceneByName(MainMenuSceneName)) {
        for (const auto& root : menuScene->roots()) {
            if (Camera* camera = root->GetComponentInChildren<Camera>(true)) {
                menuCamera = camera;
                break;
            }
        }
    }
    if (menuCamera) {
        // Switched off while the stage opens, so it does not draw over the level, and switched on
        // again after the wait.
        menuCamera->SetEnabled(false);
    }
    std::shared_ptr<AsyncOperation> stageLoad;
    // The result picks what is waited for below: with a menu manager, the end of its stage
    // opening; without one, the direct load made here, if it started.
    const bool menu = StageHost::OpenStageScene(stageName, page);
    if (!menu) {
        Log::Error("LevelFinishPopup: no main menu manager; the stage scene is loaded by itself");
        // The page is set before the scene loads, so the stage can find it when it starts.
        StageHost::SetStageInitialPage(page);
        if (!SceneManager::IsSceneLoaded(stageName) && SceneManager::HasScene(stageName)) {
            stageLoad = SceneManager::LoadSceneAsync(stageName, LoadSceneMode::Additive);
        }
    }
    // A load that could not start (no such scene, logged) is not waited for.
    const AsyncOperation* load = stageLoad.get();
    // Nothing owning is captured: a closure owning a handle is released twice at the
    // suspension by the compiler.
    co_await WaitUntil{[menu, load] { return menu ? !StageHost::IsOpeningStage() : (!load || load->isDone()); }};
    if (menuCamera) {
        menuCamera->SetEnabled(true);
    }
    // Closes what ReturnStarted opened, once the wait for the stage is over.
    StageHost::ReturnFinished();
    if (Scene* stageScene = SceneManager::GetSceneByName(stageName)) {
        SceneManager::SetActiveScene(stageScene);
    }
    // Comes last, after the stage scene has been made active, so the level stays on screen until
    // its replacement is there.
    SceneManager::UnloadSceneAsync(levelSceneName);
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    // Puts the ad offer back to none: no configured reward and no permission until they are set
    // again.
    LevelFinishPopup::AdAfterWinLevelConfig.reset();
    LevelFinishPopup::CanWatchAdAfterWinLevel = false;
}};
} // namespace
