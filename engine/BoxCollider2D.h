#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A rectangle that point raycasts hit, in the object's local space (so it follows the
// object's position, scale and turn). A switched-off collider (or one on an inactive
// object) is never hit.
class BoxCollider2D : public Component {
public:
    Vector2 size{1, 1};
    Vector2 offset{};

    // Whether the world point lies inside the box (edges included); ignores `enabled`.
    bool OverlapPoint(Vector2 worldPoint) const;
};

} // namespace engine
