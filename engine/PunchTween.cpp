/*
 * Adds a fading half-sine wave to a vector read in Begin, so each render is worked out from that
 * start value and not from the previous render.
 */
#include "engine/PunchTween.h"

#include <algorithm>
#include <cmath>

namespace engine {

PunchTween::PunchTween(Getter getter, Setter setter, Vector3 punch, float duration, int vibrato,
                       float elasticity)
    : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _punch(punch),
      _vibrato(std::max(1, vibrato)), _elasticity(Clamp01(elasticity)) {}

float PunchTween::Wave(float t, int vibrato, float elasticity) {
    // Written negated so that a NaN t also gives 0.
    if (!(t > 0) || t >= 1) {
        return 0;
    }
    const int swings = std::max(1, vibrato);
    const float scaled = t * static_cast<float>(swings);
    // With vibrato 4 and t 0.375, scaled is 1.5: swing 1, half way through it, height 0.75. Odd
    // swings are negative, so elasticity 1 gives -0.75 and elasticity 0 flattens them.
    const int swing = std::min(static_cast<int>(scaled), swings - 1);
    const float within = scaled - static_cast<float>(swing);
    const float height = 1 - static_cast<float>(swing) / static_cast<float>(swings);
    const float sign = swing % 2 == 0 ? 1.0f : -Clamp01(elasticity);
    return sign * height * std::sin(within * 3.14159265358979323846f);
}

void PunchTween::Begin() {
    if (!TargetLost()) {
        _start = _getter();
    }
}

void PunchTween::Render(float fraction, int /*loop*/) {
    if (TargetLost()) {
        return;
    }
    _setter(_start + _punch * Wave(Eased(fraction), _vibrato, _elasticity));
}

} // namespace engine
