#pragma once
#include <functional>

#include "engine/Component.h"

// The privacy-policy consent. Default until the consent popup is built: consent is
// not asked, so the continuation runs at once.
class GooglePlayPolicyPopup : public engine::Component {
public:
    void StartGooglePlayPolicyProcess(const std::function<void()>& onDone);
    bool IsActive() const { return false; }
};
