#pragma once
#include "engine/Raycaster.h"

namespace engine {

// Hits the canvases' graphics: top-most canvas first (sorting order, then hierarchy
// order), within a canvas the graphic drawn last first. A graphic takes a hit when it is a
// raycast target, the point is in its rectangle and its masks, and no canvas group above
// it lets hits pass.
class GraphicRaycaster : public Raycaster {
public:
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) override;
};

} // namespace engine
