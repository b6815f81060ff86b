#pragma once
#include "engine/Component.h"

// The app-wide dialog. Default until the dialog is built: never open.
class DialogPopup : public engine::Component {
public:
    static inline engine::Ref<DialogPopup> Instance;
    bool IsActive() const { return false; }

private:
    void Awake() override;
};
