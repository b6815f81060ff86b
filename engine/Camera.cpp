/*
 * Converts between world units and reference-screen pixels, and finds the main camera. The
 * conversions work on a plain CameraView value, so MainView can still answer with a default view
 * when there is no camera. The camera lookup goes through one static cache keyed by World's
 * structure version, and scans again when that version moves or the kept camera no longer
 * qualifies.
 */
#include "engine/Camera.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine {

float CameraView::pixelsPerUnit() const {
    // A zero or negative size falls back to the default, which keeps the divisor positive: 1920 /
    // (2 × 9.6) = 100 pixels per unit.
    float size = orthographicSize > 0 ? orthographicSize : DefaultOrthographicSize;
    return static_cast<float>(Screen::ReferenceHeight) / (2 * size);
}

Vector2 CameraView::WorldToScreenPoint(Vector3 world) const {
    float ppu = pixelsPerUnit();
    return {Screen::ReferenceWidth / 2.0f + (world.x - position.x) * ppu,
            Screen::ReferenceHeight / 2.0f + (world.y - position.y) * ppu};
}

// Inverse of WorldToScreenPoint: in the default view the corner (1080, 1920) gives x = 540 / 100 =
// 5.4 and y = 960 / 100 = 9.6.
Vector3 CameraView::ScreenToWorldPoint(Vector2 screen, float depth) const {
    float ppu = pixelsPerUnit();
    return {position.x + (screen.x - Screen::ReferenceWidth / 2.0f) / ppu,
            position.y + (screen.y - Screen::ReferenceHeight / 2.0f) / ppu, position.z + depth};
}

CameraView Camera::view() const {
    return {gameObject().transform().position(), orthographicSize};
}

namespace {
// The main camera found, kept while the scenes' structure stays the same (finding it visits
// every live component).
struct MainCameraCache {
    uint64_t version = 0;
    Ref<Camera> camera;
    bool some = false; // a camera was found (it may be gone since)
    bool tagged = false;
};
MainCameraCache& Cache() {
    static MainCameraCache cache;
    return cache;
}
const StaticReset resetCache{[] { Cache() = {}; }};

bool Usable(const Camera* camera, bool tagged) {
    // The tag state must equal the cached one, so a kept untagged camera that gains the tag also
    // forces a new search.
    return camera && camera->enabled() && camera->gameObject().activeInHierarchy() &&
           (camera->gameObject().tag == Camera::MainCameraTag) == tagged;
}
} // namespace

Camera* Camera::main() {
    auto& cache = Cache();
    if (cache.version == World::StructureVersion() && cache.version != 0) {
        Camera* kept = cache.camera.get();
        // A search that found nothing is cached too; `some` tells that null from a camera that has
        // gone since.
        if (!cache.some || Usable(kept, cache.tagged)) {
            return kept;
        }
    }
    Camera* found = Find();
    cache.version = World::StructureVersion();
    cache.camera = found;
    cache.some = found != nullptr;
    cache.tagged = found && found->gameObject().tag == MainCameraTag;
    return found;
}

Camera* Camera::Find() {
    Camera* first = nullptr;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (!camera->enabled()) {
            continue;
        }
        if (camera->gameObject().tag == MainCameraTag) {
            return camera;
        }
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
