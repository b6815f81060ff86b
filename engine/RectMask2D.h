#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Clips the graphics below it to its own rectangle, for drawing and for pointer hits
// (a scroll view's viewport).
class RectMask2D : public Component {
public:
    // False when an enabled mask above `object` (self included) does not contain the point.
    static bool PassesMasks(const GameObject& object, Vector2 screenPoint);
};

} // namespace engine
