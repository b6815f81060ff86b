#pragma once
#include <functional>

#include "engine/Component.h"
#include "shell/Popup.h"

// The start-up step in which a Google Play build asks the player, once, to accept the
// privacy policy. Other builds never ask; an accepted policy is remembered in the encrypted
// preference "AcceptedGooglePlayPolicy".
class GooglePlayPolicyPopup : public engine::Component {
public:
    static constexpr const char* AcceptedKey = "AcceptedGooglePlayPolicy";

    void StartGooglePlayPolicyProcess(const std::function<void()>& onPolicyAcceptedAction);
    void OnAcceptButtonClick();
    void OnReadButtonClick();
    bool IsActive() const { return _popup && _popup->IsActive(); }

    // Set by the scene builder.
    engine::Ref<Popup> _popup;

private:
    std::function<void()> _onPolicyAcceptedAction;
};
