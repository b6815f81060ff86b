#pragma once
#include "engine/Math.h"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen points and rectangles of screen-space canvases.
class RectTransformUtility {
public:
    // The point of `rect`'s own (unscaled) space under `screenPoint`, relative to its pivot.
    // `camera` is accepted for world-space canvases to come; screen-space canvases ignore it.
    static Vector2 ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                      const Camera* camera = nullptr);
    // The screen point of a world point through `camera` (the main view when null).
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
};

} // namespace engine
