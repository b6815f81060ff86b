#include "shell/SupportPopup.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

void SupportPopup::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

// Default until the support popup is built: nothing to open.
void SupportPopup::EnablePopup() { engine::Log::Warning("The support popup cannot be opened yet"); }

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    SupportPopup::Instance.reset();
}};
} // namespace
