#pragma once
#include <vector>

#include "engine/PointerEventData.h"

namespace engine {

// A source of pointer hits. The event system asks its raycasters in order (the UI
// raycaster first) and puts their hits one after the other: every UI hit comes before
// any hit of a later raycaster.
class Raycaster {
public:
    virtual ~Raycaster() = default;
    // Appends this raycaster's hits at `screenPosition`, nearest first.
    virtual void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) = 0;
};

} // namespace engine
