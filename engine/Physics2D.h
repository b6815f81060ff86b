#pragma once
#include <vector>

#include "engine/Math.h"

namespace engine {

class BoxCollider2D;
class GameObject;

// One collider under a point. The sorting layer and order are those of the picture the
// collider belongs to (a sprite renderer on its object, else the first one below it,
// else the default layer and order 0); `distance` is from the main camera along z.
struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vector2 point{};
    float distance = 0;
    int sortingLayerRank = 0;
    int sortingOrder = 0;

    GameObject& gameObject() const;
};

// Point tests against every enabled box collider on an active object of every loaded
// scene.
class Physics2D {
public:
    // Every collider under the world point, front first: the later sorting layer, then
    // the higher order in layer, then the smaller distance to the camera; colliders
    // equal in all three come in reverse hierarchy order (the one drawn last, on top,
    // first), so the order never changes between calls.
    static std::vector<RaycastHit2D> OverlapPointAll(Vector2 worldPoint);
    // The front collider under the point, or null.
    static BoxCollider2D* OverlapPoint(Vector2 worldPoint);
};

} // namespace engine
