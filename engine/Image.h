#pragma once
#include <string>

#include "engine/Graphic.h"

namespace engine {

// A UI picture: the sprite named `sprite` (a placeholder rectangle when no art of that name
// exists) tinted by `color`. A filled image shows only `fillAmount` of itself, cut along
// `fillMethod` from `fillOrigin` (0: left or bottom, 1: right or top).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool preserveAspect = false;

    void SetFillAmount(float value) { fillAmount = Clamp01(value); }
    void SetAlpha(float alpha) { color.a = alpha; }
};

} // namespace engine
