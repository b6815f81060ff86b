#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// The layout box of a UI element, relative to its parent's box: anchors (fractions of
// the parent box), pivot (fraction of this box), the pivot's offset from the anchor
// point, and the size beyond the anchored span. A root box is the 1080x1920 screen.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    // This box in its parent's box coordinates (unscaled).
    Rect rect() const;
    // This box on the screen, with the scale of this and every parent applied about
    // each pivot.
    Rect screenRect() const;

    static Rect ParentBox(const GameObject& object);
};

} // namespace engine
