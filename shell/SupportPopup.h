#pragma once
#include "engine/Component.h"
#include "shell/Popup.h"

// The support channels, reachable from anywhere (the dialog's and the pause menu's Support
// buttons). Lives from the start-up scene on; a second one destroys itself.
class SupportPopup : public engine::Component {
public:
    static inline engine::Ref<SupportPopup> Instance;

    void EnablePopup();
    bool IsActive() const { return _popup && _popup->IsActive(); }
    void OnTelegramButtonClick();
    void OnEmailButtonClick();

    // Set by the scene builder.
    engine::Ref<Popup> _popup;

private:
    void Awake() override;
    void OnDestroy() override;
};
