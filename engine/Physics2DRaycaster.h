#pragma once
#include "engine/Raycaster.h"

namespace engine {

// Hits the 2D world's box colliders for the event system, after the UI: the pointer's
// screen point goes through the main camera to the world (at the camera's depth), and
// the colliders under it come front first (see Physics2D::OverlapPointAll).
class Physics2DRaycaster : public Raycaster {
public:
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) override;

    // Adds one 2D raycaster to the event system; later calls add nothing.
    static void Install();
};

} // namespace engine
