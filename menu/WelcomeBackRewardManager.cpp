#include "menu/WelcomeBackRewardManager.h"

#include "Networking/AuthenticationManager.h"
#include "engine/Runtime.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/MainMenuManager.h"
#include "shell/RewardPopup.h"

using namespace engine;

void WelcomeBackRewardManager::TakeLoginReward() {
    auto& login = AuthenticationManager::ReceivedPlayerData;
    if (login && login->WelcomeBackReward) {
        WelcomeBackReward = login->WelcomeBackReward;
        login->WelcomeBackReward.reset();
    }
}

bool WelcomeBackRewardManager::IsPending() {
    if (AuthenticationManager::IsAuthenticated()) {
        TakeLoginReward();
    }
    if (WelcomeBackReward) {
        return true;
    }
    // However the popup went away (its claim, or another reward shown in its place), the
    // others are released once it is closed.
    Popup* popup = RewardPopup::Instance ? RewardPopup::Instance->_popup.get() : nullptr;
    return _isShowing && popup && popup->IsActive();
}

bool WelcomeBackRewardManager::IsMenuBusy() {
    if (TutorialManager::Instance && TutorialManager::Instance->IsTutorialActive()) {
        return true;
    }
    auto* menu = MainMenuManager::Instance;
    return menu && (menu->IsStageSceneLoaded() || menu->IsLoadingStageScene());
}

void WelcomeBackRewardManager::ResetStatics() {
    WelcomeBackReward.reset();
    _isShowing = false;
}

void WelcomeBackRewardManager::Start() { StartCoroutine(ShowRoutine()); }

void WelcomeBackRewardManager::OnDestroy() { _isShowing = false; }

Routine WelcomeBackRewardManager::ShowRoutine() {
    co_await WaitUntil{[] { return AuthenticationManager::IsAuthenticated() && !IsMenuBusy(); }};
    TakeLoginReward();
    if (!WelcomeBackReward || !RewardPopup::Instance) {
        co_return;
    }
    const Pelmora::Models::WelcomeBackReward reward = *WelcomeBackReward;
    // Credited as the popup opens, so consumed now: a popup that goes without its claim
    // cannot credit it again at the next menu.
    WelcomeBackReward.reset();
    _isShowing = true;
    RewardPopup::Instance->Initialize(RewardPopupIcon::WelcomeBackReward, reward.Coin, reward.Gem, TitleKey,
                                      DescriptionKey, [] { _isShowing = false; }, true);
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { WelcomeBackRewardManager::ResetStatics(); }};
} // namespace
