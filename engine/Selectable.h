#pragma once
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Graphic;

// Base of the widgets a player works (buttons, toggles, sliders, input fields).
// A selectable answers the pointer only while it is interactable and no canvas group above
// it switches interaction off.
class Selectable : public Component {
public:
    bool interactable = true;
    // The graphic that shows the widget's state (dimmed by the renderer when not interactable).
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
};

} // namespace engine
