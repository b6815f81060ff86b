#pragma once

namespace engine {

// The easing curves a tween can follow, by name. Each maps the linear progress of a
// tween (0 at the start, 1 at the end) to the fraction of the way from the start value to
// the end value. Back and Elastic curves leave [0, 1] on the way; every curve is exactly 0
// at 0 and exactly 1 at 1, except Flash and its variants with an even number of flashes,
// which end back at 0.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad, // the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // Flashes: the value swings between start and end `flashes` times (see EaseParams);
    // with one flash, Flash is Linear, InFlash is InQuad, OutFlash is OutQuad and
    // InOutFlash is InOutQuad.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// The shape parameters of the curves that have one.
struct EaseParams {
    float overshoot = 1.70158f; // Back: how far the curve swings past its ends
    float amplitude = 1.0f;     // Elastic: the height of the swings (at least 1)
    float period = 0.3f;        // Elastic: the length of one swing, as a fraction of the tween
    int flashes = 1;            // Flash family: how many times the value goes to an end
};

// The default ease of a tween that sets none.
constexpr Ease DefaultEase = Ease::OutQuad;

// The value of `ease` at progress `t` (clamped to [0, 1]).
float EaseValue(Ease ease, float t, const EaseParams& params = {});

// The enumerator's name ("OutBack"), for logs and test output.
const char* EaseName(Ease ease);

} // namespace engine
