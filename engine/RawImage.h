#pragma once
#include <string>

#include "engine/Graphic.h"
#include "engine/Math.h"

namespace engine {

// A UI picture of a whole texture (a downloaded image), named by `texture`.
class RawImage : public Graphic {
public:
    std::string texture;
    Rect uvRect{0, 0, 1, 1};
};

} // namespace engine
