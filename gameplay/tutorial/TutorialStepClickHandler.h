#pragma once
#include "engine/Component.h"
#include "engine/EventHandlers.h"

// A clickable area of a tutorial step. A plain area advances the tutorial; a highlight
// area is a hole through which the tap reaches the real control under it first.
class TutorialStepClickHandler : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr const char* TutorialTag = "Tutorial";

    void OnPointerClick(engine::PointerEventData& eventData) override;

    // Set by the scene builder.
    bool _isHighlightArea = false;

private:
    bool _forwarding = false;  // the forwarded tap never comes back to this area
};
