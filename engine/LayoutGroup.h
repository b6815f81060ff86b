#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RectTransform;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children (those with a rect transform) of its object inside its
// rectangle. The layout is rebuilt when the group is enabled, after every frame's updates
// and whenever Rebuild is called, so children and texts that change are laid out before the
// frame is drawn. A laid-out child is anchored at the group's upper-left corner.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void Rebuild() = 0;
    // The size the children need, padding included.
    virtual Vector2 preferredSize() const = 0;

    // The size a child asks for: a text's preferred size, a nested group's preferred size,
    // else its own rectangle.
    static Vector2 PreferredSizeOf(const RectTransform& child);

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts `child`'s upper-left corner at (x, y) down and right of the group's upper-left
    // corner, with the size `size`.
    static void Place(RectTransform& child, float x, float y, Vector2 size);
    // 0, 0.5 or 1: where the alignment puts the content across and along.
    float AlignX() const;
    float AlignY() const;  // 0 top, 1 bottom

private:
    void OnEnable() override { Rebuild(); }
    void LateUpdate() override { Rebuild(); }
};

} // namespace engine
