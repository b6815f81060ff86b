/*
 * Keeps a single support popup alive across scene loads and opens the configured chat or e-mail
 * address on a click.
 */
#include "shell/SupportPopup.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "shell/SupportLinks.h"

// The first popup to wake keeps the place. A later one leaves before it touches Instance.
void SupportPopup::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

// A destroyed duplicate also comes through here and must not clear the survivor's Instance.
void SupportPopup::OnDestroy() {
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void SupportPopup::EnablePopup() {
    if (_popup) {
        _popup->EnablePopup();
    }
}

void SupportPopup::OnTelegramButtonClick() {
    const std::string& address = SupportLinks::Current().telegramAddress;
    // Empty when the address was absent or refused on loading.
    if (!address.empty()) {
        engine::Application::OpenURL(address);
    }
}

void SupportPopup::OnEmailButtonClick() {
    const std::string& address = SupportLinks::Current().emailAddress;
    if (!address.empty()) {
        engine::Application::OpenURL("mailto:" + address);
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    SupportPopup::Instance.reset();
}};
} // namespace
