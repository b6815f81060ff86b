#pragma once
#include "engine/Event.h"
#include "engine/EventHandlers.h"
#include "engine/Selectable.h"

namespace engine {

// A button: a tap on it (press and release over it, no drag) runs `onClick` while it is
// active, enabled and interactable. Code may fire `onClick.Invoke()` directly to run the
// listeners whatever the button's state (the back key does).
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine
