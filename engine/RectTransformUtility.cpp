/*
 * Converts a screen point to a box's own units by measuring from its pivot on the screen and
 * undoing the accumulated scale, and projects world points through a camera.
 */
#include "engine/RectTransformUtility.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

Vector2 RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                 const Camera*) {
    Rect r = rect.screenRect();
    Vector2 pivot{r.x + r.width * rect.pivot.x, r.y + r.height * rect.pivot.y};
    Vector2 scale = rect.screenScale();
    // A zero scale divides by 1 instead. At scale 2, a point 100 to the right of the pivot gives
    // 50.
    float sx = scale.x != 0 ? scale.x : 1.0f;
    float sy = scale.y != 0 ? scale.y : 1.0f;
    return {(screenPoint.x - pivot.x) / sx, (screenPoint.y - pivot.y) / sy};
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    return camera ? camera->WorldToScreenPoint(world) : Camera::MainView().WorldToScreenPoint(world);
}

} // namespace engine
