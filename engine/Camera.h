#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// What an orthographic camera shows: the world rectangle centred on `position`, half
// `orthographicSize` world units tall, stretched over the 1080x1920 reference screen
// (origin at the lower left). With the default size of 9.6 one world unit is 100
// reference pixels and the view is 10.8 units wide.
struct CameraView {
    static constexpr float DefaultOrthographicSize = 9.6f;
    static constexpr float DefaultDepth = -10.0f;

    Vector3 position{0, 0, DefaultDepth};
    float orthographicSize = DefaultOrthographicSize;

    float pixelsPerUnit() const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    // The world point under a screen point, `depth` world units in front of the camera.
    Vector3 ScreenToWorldPoint(Vector2 screen, float depth = 0) const;
};

// The scene's orthographic camera. The main camera is the first enabled camera on an
// active object tagged "MainCamera", or else the first enabled camera.
class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    float orthographicSize = CameraView::DefaultOrthographicSize;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    CameraView view() const;
    Vector2 WorldToScreenPoint(Vector3 world) const { return view().WorldToScreenPoint(world); }
    Vector3 ScreenToWorldPoint(Vector2 screen, float depth = 0) const {
        return view().ScreenToWorldPoint(screen, depth);
    }

    // The enabled camera tagged MainCamera, else the first enabled one; kept while no object
    // or component is added, removed, enabled, disabled or moved (a tag changed in place is
    // seen when the kept camera loses it).
    static Camera* main();
    // The main camera's view, or the default view (centred on the world origin) when
    // no camera is loaded.
    static CameraView MainView();

private:
    static Camera* Find();
};

} // namespace engine
