/*
 * Turns a request for an account into a card of buttons, and the player's tap into one of two
 * callbacks. Awake registers a picker that leads to Show, which stores both callbacks; a tap moves
 * its own into a local, and Finish clears the slots and closes the card before it is called. A
 * filled slot marks an open choice, so a tap during the closing finds nothing to run.
 */
#include "shell/GoogleSignInCard.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/IGoogleSignIn.h"

void GoogleSignInCard::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    if (auto* local = platform::GoogleSignIn::Local()) {
        // The picker can be called after the card is gone, so it tests a Ref instead of trusting
        // this; the request then ends as cancelled and the asker still gets an answer.
        engine::Ref<GoogleSignInCard> self(this);
        local->SetPicker([self](const std::vector<std::string>& accounts, std::function<void(const std::string&)> picked,
                                std::function<void()> cancelled) {
            if (self) {
                self->Show(accounts, std::move(picked), std::move(cancelled));
            } else if (cancelled) {
                cancelled();
            }
        });
    }
}

void GoogleSignInCard::OnDestroy() {
    // A duplicate turned away in Awake must not remove the picker of the card that stays.
    if (Instance.get() != this) {
        return;
    }
    Instance.reset();
    if (auto* local = platform::GoogleSignIn::Local()) {
        local->SetPicker(nullptr);
    }
    if (_cancelled) {
        // A card destroyed while it is open counts as cancelled. The slots are emptied before the
        // call, so neither callback can run again.
        auto cancelled = std::move(_cancelled);
        _picked = nullptr;
        cancelled();
    }
}

void GoogleSignInCard::Show(const std::vector<std::string>& accounts, std::function<void(const std::string&)> picked,
                            std::function<void()> cancelled) {
    if (_cancelled) {
        // One chooser at a time: an earlier one still open ends as cancelled.
        auto earlier = std::move(_cancelled);
        earlier();
    }
    _accounts = accounts;
    _picked = std::move(picked);
    _cancelled = std::move(cancelled);
    // The labels sit on the account buttons; an account past the list hides its button.
    for (size_t i = 0; i < _accountLabels.size(); ++i) {
        // With three labels and two accounts, the button at index 2 is switched off.
        if (engine::GameObject* button = _accountLabels[i] ? _accountLabels[i]->gameObject().parent() : nullptr) {
            button->SetActive(i < _accounts.size());
        }
    }
    if (_popup) {
        _popup->EnablePopup();
    }
    // Written once the card is open: its labels find their texts as they wake.
    for (size_t i = 0; i < _accountLabels.size() && i < _accounts.size(); ++i) {
        if (_accountLabels[i]) _accountLabels[i]->SetText(_accounts[i]);
    }
}

void GoogleSignInCard::Finish() {
    _picked = nullptr;
    _cancelled = nullptr;
    if (_popup) {
        _popup->DisablePopup();
    }
}

void GoogleSignInCard::OnAccountButtonClick(size_t index) {
    if (!_picked || index >= _accounts.size()) {
        return;
    }
    // The callback and the account are copied out first: Finish empties the slots, and the
    // callback may lead to another Show, which overwrites the list.
    auto picked = std::move(_picked);
    std::string account = _accounts[index];
    Finish();
    picked(account);
}

void GoogleSignInCard::OnCancelButtonClick() {
    if (!_cancelled) {
        return;
    }
    auto cancelled = std::move(_cancelled);
    Finish();
    cancelled();
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    GoogleSignInCard::Instance.reset();
}};
} // namespace
