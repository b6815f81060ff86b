/*
 * Tests a world point against a box by moving the point into the object's local space.
 */
#include "engine/BoxCollider2D.h"

#include <cmath>

#include "engine/GameObject.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    const Transform& t = gameObject().transform();
    Vector3 scale = t.lossyScale();
    if (scale.x == 0 || scale.y == 0) {
        return false; // squashed flat: nothing to hit
    }
    // The point is given the object's own z, since a 2D point brings no depth.
    Vector3 local = t.InverseTransformPoint({worldPoint.x, worldPoint.y, t.position().z});
    return std::abs(local.x - offset.x) <= size.x / 2 && std::abs(local.y - offset.y) <= size.y / 2;
}

} // namespace engine
