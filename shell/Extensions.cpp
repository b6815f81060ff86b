/*
 * Finds where a rectangle must be anchored to cover a world position, going through screen space
 * with the main camera for both conversions.
 */
#include "shell/Extensions.h"

#include "engine/Camera.h"
#include "engine/RectTransformUtility.h"

engine::Vector2 Extensions::ConvertPositionToLocalPointInRectangle(const engine::RectTransform& rectTransform,
                                                                   engine::Vector3 worldPosition) {
    engine::Camera* camera = engine::Camera::main();
    engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, worldPosition);
    engine::Vector2 local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform, screen, camera);
    // The local point is an offset from where the rectangle is now, so its present position is
    // added: an offset of (10, 0) at (50, 20) gives (60, 20).
    return local + rectTransform.anchoredPosition;
}
