#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class RectTransform;

// Something a canvas draws in its rectangle (an image, a text). A graphic with
// `raycastTarget` takes pointer hits inside its rectangle, so it blocks what lies below
// (a popup's dimming overlay blocks the screen behind it).
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The canvas that draws this graphic: the nearest one in the parent chain, self included.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    // The colour's alpha times every canvas group above.
    float EffectiveAlpha() const;
    // True when the screen point lies in this graphic's rectangle and in the rectangle of
    // every masking parent; canvas groups and `raycastTarget` are tested by the raycaster.
    virtual bool ContainsScreenPoint(Vector2 screenPoint) const;
    // World-space graphics (world texts) are drawn by the world renderer, never by a canvas.
    virtual bool isWorldSpace() const { return false; }
};

} // namespace engine
