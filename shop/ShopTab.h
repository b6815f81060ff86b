#pragma once
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Image.h"

// One tab of the shop's pages: "Enable" on the page shown, "Disable" on the others.
class ShopTab : public engine::Component {
public:
    static constexpr const char* EnableState = "Enable";
    static constexpr const char* DisableState = "Disable";

    void EnableTab();
    void DisableTab();
    bool IsEnabledTab() const { return _isEnabled; }

    // Set by the scene builder (either may be empty): the animator with the two states, and
    // the tab's picture, which the states brighten and dim.
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Image> _image;

private:
    void Apply();
    bool _isEnabled = false;
};
