#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Places the shown children of a world object in rows of `columns` cells, in their
// sibling order, each row centred on the object: a bubble's orders side by side, an
// order's toppings under its dish. Hidden children leave no gap.
class WorldGridLayout : public Component {
public:
    int columns = 3;
    Vector2 cellSize{1, 1};

    void LateUpdate() override { Arrange(); }
    void Arrange();
};

} // namespace engine
