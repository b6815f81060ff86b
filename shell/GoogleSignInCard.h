#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"

// The desktop's stand-in for Google's account chooser: a card listing the accounts of this
// machine's sign-in stand-in; picking one signs in with it, Cancel (or the back key) cancels.
// Lives from the start-up scene on and registers itself as the stand-in's picker.
class GoogleSignInCard : public engine::Component {
public:
    static inline engine::Ref<GoogleSignInCard> Instance;

    void OnAccountButtonClick(size_t index);
    void OnCancelButtonClick();
    bool IsActive() const { return _popup && _popup->IsActive(); }

    // Set by the scene builder: one label per account button, in the stand-in's order.
    engine::Ref<Popup> _popup;
    std::vector<engine::Ref<LocalizeRtlText>> _accountLabels;

private:
    void Awake() override;
    void OnDestroy() override;
    void Show(const std::vector<std::string>& accounts, std::function<void(const std::string&)> picked,
              std::function<void()> cancelled);
    void Finish();

    std::vector<std::string> _accounts;
    std::function<void(const std::string&)> _picked;
    std::function<void()> _cancelled;
};
