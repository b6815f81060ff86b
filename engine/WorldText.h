#pragma once
#include <string>

#include "engine/Text.h"

namespace engine {

// A text placed in the world (over a customer, a station) rather than on a canvas; the
// world renderer draws it at its transform with the sprites' sorting rules.
class WorldText : public Text {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // World units across of the text's box; the text wraps at it when wrapping is on.
    Vector2 size{4, 1};

    bool isWorldSpace() const override { return true; }
};

} // namespace engine
