#pragma once
#include "engine/Component.h"

// The support popup. Default until it is built: never open.
class SupportPopup : public engine::Component {
public:
    static inline engine::Ref<SupportPopup> Instance;
    bool IsActive() const { return false; }
    void EnablePopup();

private:
    void Awake() override;
};
