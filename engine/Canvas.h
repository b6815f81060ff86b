#pragma once
#include <vector>

#include "engine/Component.h"

namespace engine {

class Graphic;

// A layer of UI drawn over the world in screen space. Every canvas, nested or not, is
// its own layer: canvases are drawn by `sortingOrder` (higher on top), equal orders in
// hierarchy order; within a canvas its graphics are drawn in hierarchy order (later on
// top), except those under a nested canvas, which belong to that canvas.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    // One canvas and the graphics it draws, back to front.
    struct Batch {
        Canvas* canvas;
        std::vector<Graphic*> graphics;
    };
    // Every enabled canvas on an active object of the loaded scenes with its active,
    // enabled graphics, back to front. The renderer draws this list; the UI raycaster
    // walks it front to back.
    static std::vector<Batch> CollectDrawOrder();
};

} // namespace engine
