#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// The layout box of a UI element, relative to its parent's box: anchors (fractions of
// the parent box), pivot (fraction of this box), the pivot's offset from the anchor
// point, and the size beyond the anchored span. A root box is the 1080x1920 screen.
// A box's scale (its transform's localScale, about its pivot) scales the box and
// everything laid out inside it: its children's boxes, offsets and sizes.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    // This box in its parent's layout space: laid out against the parent's unscaled
    // box, with no scale applied (the sizes a layout works with).
    Rect rect() const;
    // This box on the screen, with the scale of this and every parent applied about
    // each pivot.
    Rect screenRect() const;
    // How much one unit of this box's own space measures on the screen (the product of
    // this and every parent box's scale).
    Vector2 screenScale() const;

    // The box an object's RectTransform is laid out against: its nearest RectTransform
    // ancestor's rect(), or the screen.
    static Rect ParentBox(const GameObject& object);

private:
    // A box's rect() and the map from its layout space to the screen
    // (screen = offset + scale * point).
    struct Placement {
        Rect rect;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    Placement Place() const;
    static Placement PlaceParent(const GameObject& object);
};

} // namespace engine
