#pragma once
#include "engine/Component.h"

// Hides its object; animation events call it at the end of a clip.
class DisableObjectOnAnimationEnd : public engine::Component {
public:
    static constexpr const char* EventName = "Disable";
    void Disable();
};
