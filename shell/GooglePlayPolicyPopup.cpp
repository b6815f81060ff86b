/*
 * Holds a start-up callback back until the player accepts the policy, or runs it at once when
 * there is nothing to ask. StartGooglePlayPolicyProcess stores the callback and decides;
 * OnAcceptButtonClick later records the consent and runs what was stored.
 */
#include "shell/GooglePlayPolicyPopup.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "shell/LoadingSceneManager.h"
#include "shell/SupportLinks.h"
#include "state/PlayerPrefsManager.h"

void GooglePlayPolicyPopup::StartGooglePlayPolicyProcess(const std::function<void()>& onPolicyAcceptedAction) {
    _onPolicyAcceptedAction = onPolicyAcceptedAction;
    // Only the key's presence is tested; the text stored under it plays no part.
    if (LoadingSceneManager::Market != Pelmora::Models::Market::GooglePlayStore ||
        PlayerPrefsManager::HasKey(AcceptedKey)) {
        if (_onPolicyAcceptedAction) {
            _onPolicyAcceptedAction();
        }
        return;
    }
    if (!_popup) {
        // A scene without the popup cannot ask: the start-up must not stop here.
        engine::Log::Error("GooglePlayPolicyPopup: there is no popup to ask for the consent");
        if (_onPolicyAcceptedAction) {
            _onPolicyAcceptedAction();
        }
        return;
    }
    _popup->EnablePopup();
}

void GooglePlayPolicyPopup::OnAcceptButtonClick() {
    // The callback stays stored after it has run, so this test is what keeps it from running
    // twice.
    if (!_popup || !_popup->IsActive() || _popup->IsClosing()) {
        return;  // a second tap while it closes accepts nothing more
    }
    // Written before the callback runs, so that whatever it starts already finds the consent
    // recorded.
    PlayerPrefsManager::SetString(AcceptedKey, "True");
    _popup->DisablePopup();
    if (_onPolicyAcceptedAction) {
        _onPolicyAcceptedAction();
    }
}

void GooglePlayPolicyPopup::OnReadButtonClick() {
    const std::string& address = SupportLinks::Current().privacyPolicyAddress;
    if (!address.empty()) {
        engine::Application::OpenURL(address);
    }
}
