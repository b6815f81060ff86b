/*
 * Converts between world units and reference-screen pixels, and picks the main camera. A view is a
 * copied position and size, so it does not follow the camera afterwards.
 */
#include "engine/Camera.h"

#include "engine/Application.h"
#include "engine/GameObject.h"

namespace engine {

float CameraView::pixelsPerUnit() const {
    // A size of zero or less falls back to the default, which keeps the division below from
    // dividing by zero; 9.6 gives 1920 / 19.2 = 100.
    float size = orthographicSize > 0 ? orthographicSize : DefaultOrthographicSize;
    return static_cast<float>(Screen::ReferenceHeight) / (2 * size);
}

Vector2 CameraView::WorldToScreenPoint(Vector3 world) const {
    float ppu = pixelsPerUnit();
    return {Screen::ReferenceWidth / 2.0f + (world.x - position.x) * ppu,
            Screen::ReferenceHeight / 2.0f + (world.y - position.y) * ppu};
}

Vector3 CameraView::ScreenToWorldPoint(Vector2 screen, float depth) const {
    float ppu = pixelsPerUnit();
    return {position.x + (screen.x - Screen::ReferenceWidth / 2.0f) / ppu,
            position.y + (screen.y - Screen::ReferenceHeight / 2.0f) / ppu, position.z + depth};
}

CameraView Camera::view() const {
    return {gameObject().transform().position(), orthographicSize};
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (!camera->enabled()) {
            continue;
        }
        if (camera->gameObject().tag == MainCameraTag) {
            return camera;
        }
        // Remembered as the fallback, returned only if no enabled camera carries the tag.
        if (!first) {
            first = camera;
        }
    }
    return first;
}

CameraView Camera::MainView() {
    Camera* camera = main();
    return camera ? camera->view() : CameraView{};
}

} // namespace engine
