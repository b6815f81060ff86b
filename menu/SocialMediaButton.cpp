/*
 * Opens a network's page on a tap and, while the claimed mark is not shown, asks the server for
 * the follow reward. A pending key in the player prefs is set before the request goes out and
 * deleted together with the credit, so it tells whether a reward is still owed. Initialize reads
 * that key to offer the reward again after an answer that never came.
 */
#include "menu/SocialMediaButton.h"

#include "Models/GetFollowSocialMediaRewardRequest.h"
#include "Models/GetFollowSocialMediaRewardResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerConnection.h"
#include "Networking/ServerManager.h"
#include "menu/MainMenuHeaderManager.h"
#include "menu/MenuStoreStep.h"
#include "menu/SocialMediasManager.h"
#include "shell/DialogPopup.h"
#include "state/GeneralResourcesManager.h"
#include "state/PlayerPrefsManager.h"

using namespace engine;
namespace M = Pelmora::Models;

// The mark and the offer are opposites. IsClaimedShown reads the mark's active state back, so this
// call also decides whether the next tap asks for a reward.
void SocialMediaButton::ShowClaimed(bool claimed) {
    if (_claimedObject) {
        _claimedObject->SetActive(claimed);
    }
    if (_followRewardObject) {
        _followRewardObject->SetActive(!claimed);
    }
}

void SocialMediaButton::Initialize(M::SocialMedia socialMedia, const M::SocialMediaConfig& config, bool isFollowed) {
    _socialMedia = socialMedia;
    _rewardGemAmount = config.FollowRewardGem;
    // Followed counts as claimed unless its reward was asked for and never answered.
    ShowClaimed(!config.IsRewardForFollowingActive ||
                (isFollowed && !SocialMediasManager::IsRewardPending(socialMedia)));
    if (_followRewardGemAmountText) {
        _followRewardGemAmountText->text = std::to_string(config.FollowRewardGem);
    }
    if (_buttonObject) {
        // SocialMediasManager::Start hid this object; this line brings it back if the settings
        // allow the network.
        _buttonObject->SetActive(config.IsActive);
    }
}

void SocialMediaButton::OnButtonClick() {
    // The reward belongs to an account, so the button waits for the login too.
    if (!ServerManager::IsConnectedToServer() || !AuthenticationManager::IsAuthenticated() || !ServerManager::Connection) {
        if (DialogPopup::Instance) {
            DialogPopup::Instance->ShowMessageWithBackButton(DialogPopupIcon::Internet, nullptr,
                                                             "dialog_popup_follow_social_media_title",
                                                             "dialog_popup_follow_social_media_description", {});
        }
        return;
    }
    SocialMediasManager::OpenURL(_socialMedia);
    if (IsClaimedShown() || _request.IsOutstanding()) {
        return;
    }
    // OpenURL has just noted the page as followed, so without this key a game closed before the
    // answer would show the reward as claimed next time.
    PlayerPrefsManager::SetInt(SocialMediasManager::RewardPendingKey(_socialMedia), 1);
    const uint64_t ticket = _request.Begin();
    M::GetFollowSocialMediaRewardRequest request;
    request.SocialMedia = _socialMedia;
    Ref<SocialMediaButton> self(this);
    // Copied out of the component, because the callback credits the gems even when the component
    // is gone.
    const M::SocialMedia network = _socialMedia;
    const int32_t gems = _rewardGemAmount;
    ServerManager::Connection->Send<M::GetFollowSocialMediaRewardRequest, M::GetFollowSocialMediaRewardResponse>(
        request, [self, ticket, network, gems](const M::GetFollowSocialMediaRewardResponse&) {
            if (self && !self->_request.Finish(ticket)) {
                return;
            }
            // Two requests can be out if the menu was left and opened again before the first
            // answer. The first answer to arrive pays and deletes the key, the second stops here.
            if (!PlayerPrefsManager::HasKey(SocialMediasManager::RewardPendingKey(network))) {
                return;  // credited already
            }
            RunAsOneStoreStep([&] {
                GeneralResourcesManager::GiveRewardToPlayer(0, gems);
                PlayerPrefsManager::DeleteKey(SocialMediasManager::RewardPendingKey(network));
            });
            // The gems are credited by now; the rest only changes the display and needs a live
            // component.
            if (!self) {
                return;
            }
            if (MainMenuHeaderManager::Instance && self->_followRewardObject) {
                MainMenuHeaderManager::Instance->PlayGemParticlesAnimation(self->_followRewardObject->transform().position());
            }
            self->ShowClaimed(true);
        });
}
