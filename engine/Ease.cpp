/*
 * Turns linear tween progress into eased progress. EaseValue settles the two ends itself and
 * passes only progress strictly between 0 and 1 to Curve, which cleans the shape parameters and
 * picks a formula. Most In, Out and InOut forms are one shape, mirrored or joined at the midpoint.
 * Everything is a pure function of its arguments, with no shared state.
 */
#include "engine/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float Pi = 3.14159265358979323846f;

float Power(float t, int p) {
    float r = 1;
    for (int i = 0; i < p; ++i) {
        r *= t;
    }
    return r;
}
float InPow(float t, int p) {
    return Power(t, p);
}
// InPow turned around in both time and value: t = 0.5 with p = 2 gives 1 - 0.25 = 0.75.
float OutPow(float t, int p) {
    return 1 - Power(1 - t, p);
}
// The factor 2^(p-1) makes the first half reach 0.5 at the midpoint, where the second takes over.
// With p = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPow(float t, int p) {
    return t < 0.5f ? Power(2, p - 1) * Power(t, p) : 1 - Power(-2 * t + 2, p) / 2;
}

// Four parabolas that meet at the value 1. Since n = d * d, the first reaches 1 at t = 1 / d. Each
// later one moves t to its own centre and adds the height of its lowest point: at t = 2 / d the
// second has 0.5 / d left, so 0.25 + 0.75 = 1. Changing one constant alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The elastic swing: amplitude `a` (at least 1) and period `p` (a fraction of the tween).
float ElasticPhase(float a, float p) {
    // asin needs 1 / a to be at most 1, which is why Curve raises the amplitude to 1. This shift
    // makes a * sin equal -1 at time zero, so the swing meets its end value; a = 1 gives p / 4.
    return p / (2 * Pi) * std::asin(1 / a);
}

float InElastic(float t, float a, float p) {
    float s = ElasticPhase(a, p);
    float u = t - 1;
    return -(a * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * Pi / p));
}
float OutElastic(float t, float a, float p) {
    float s = ElasticPhase(a, p);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * Pi / p) + 1;
}
// Here u runs from -1 to 1, and both halves give 0.5 at u = 0, so they join without a jump.
float InOutElastic(float t, float a, float p) {
    // Each half is half as long, so the swing is stretched to keep its look.
    p *= 1.5f;
    float s = ElasticPhase(a, p);
    float u = 2 * t - 1;
    if (u < 0) {
        return -0.5f * a * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * Pi / p);
    }
    return 0.5f * a * std::pow(2.0f, -10 * u) * std::sin((u - s) * 2 * Pi / p) + 1;
}

// Splits the progress into n equal legs; even legs run towards the end value and odd legs back.
// With 4 flashes, t = 0.3 scales to 1.2, so leg 1 is at 0.2 and plain Flash returns 0.8. Fewer
// than one flash counts as one.
float FlashValue(Ease ease, float t, int flashes) {
    int n = std::max(1, flashes);
    // The cap keeps t = 1 in the last leg with u = 1, instead of opening a leg past the end.
    int k = std::min(static_cast<int>(t * static_cast<float>(n)), n - 1);
    float u = t * static_cast<float>(n) - static_cast<float>(k);
    float shaped = u;
    switch (ease) {
    case Ease::InFlash:
        shaped = InPow(u, 2);
        break;
    case Ease::OutFlash:
        shaped = OutPow(u, 2);
        break;
    case Ease::InOutFlash:
        shaped = InOutPow(u, 2);
        break;
    default:
        break;
    }
    return (k % 2 == 0) ? shaped : 1 - shaped;
}

// Expects t strictly inside (0, 1). Some formulas miss the exact ends: InExpo at 0 would give
// 2^-10, about 0.001.
float Curve(Ease ease, float t, const EaseParams& params) {
    const float s = params.overshoot;
    const float a = std::max(1.0f, params.amplitude);
    // The elastic curves divide by the period, so zero or a negative value falls back to 0.3.
    const float p = params.period > 0 ? params.period : 0.3f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad:
        return InPow(t, 2);
    case Ease::OutQuad:
        return OutPow(t, 2);
    case Ease::InOutQuad:
        return InOutPow(t, 2);
    case Ease::InCubic:
        return InPow(t, 3);
    case Ease::OutCubic:
        return OutPow(t, 3);
    case Ease::InOutCubic:
        return InOutPow(t, 3);
    case Ease::InQuart:
        return InPow(t, 4);
    case Ease::OutQuart:
        return OutPow(t, 4);
    case Ease::InOutQuart:
        return InOutPow(t, 4);
    case Ease::InQuint:
        return InPow(t, 5);
    case Ease::OutQuint:
        return OutPow(t, 5);
    case Ease::InOutQuint:
        return InOutPow(t, 5);
    case Ease::InExpo:
        return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
        return InElastic(t, a, p);
    case Ease::OutElastic:
        return OutElastic(t, a, p);
    case Ease::InOutElastic:
        return InOutElastic(t, a, p);
    // Dips below 0 first: with the default overshoot, t = 0.5 gives about 0.338 - 0.425 = -0.088.
    case Ease::InBack:
        return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (s + 1) * u * u * u + s * u * u;
    }
    // Both halves give 0.5 at the midpoint whatever c is, because the c terms cancel at u = 1 and
    // u = -1.
    case Ease::InOutBack: {
        float c = s * 1.525f;
        if (t < 0.5f) {
            float u = 2 * t;
            return u * u * ((c + 1) * u - c) / 2;
        }
        float u = 2 * t - 2;
        return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    // Fits a whole mirrored bounce into the first half and a whole forward one into the second,
    // each scaled to half height.
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
        return FlashValue(ease, t, params.flashes);
    }
    // Reached only by a value that is no enumerator, which then acts as Linear.
    return t;
}

bool IsFlash(Ease ease) {
    return ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash || ease == Ease::InOutFlash;
}
} // namespace

float EaseValue(Ease ease, float t, const EaseParams& params) {
    if (!(t > 0)) { // also NaN
        return 0;
    }
    if (t >= 1) {
        // The flash count decides where a flash ends: 2 flashes give 0 and 3 give 1.
        return IsFlash(ease) ? FlashValue(ease, 1, params.flashes) : 1;
    }
    return Curve(ease, t, params);
}

const char* EaseName(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return "Linear";
    case Ease::InSine:
        return "InSine";
    case Ease::OutSine:
        return "OutSine";
    case Ease::InOutSine:
        return "InOutSine";
    case Ease::InQuad:
        return "InQuad";
    case Ease::OutQuad:
        return "OutQuad";
    case Ease::InOutQuad:
        return "InOutQuad";
    case Ease::InCubic:
        return "InCubic";
    case Ease::OutCubic:
        return "OutCubic";
    case Ease::InOutCubic:
        return "InOutCubic";
    case Ease::InQuart:
        return "InQuart";
    case Ease::OutQuart:
        return "OutQuart";
    case Ease::InOutQuart:
        return "InOutQuart";
    case Ease::InQuint:
        return "InQuint";
    case Ease::OutQuint:
        return "OutQuint";
    case Ease::InOutQuint:
        return "InOutQuint";
    case Ease::InExpo:
        return "InExpo";
    case Ease::OutExpo:
        return "OutExpo";
    case Ease::InOutExpo:
        return "InOutExpo";
    case Ease::InCirc:
        return "InCirc";
    case Ease::OutCirc:
        return "OutCirc";
    case Ease::InOutCirc:
        return "InOutCirc";
    case Ease::InElastic:
        return "InElastic";
    case Ease::OutElastic:
        return "OutElastic";
    case Ease::InOutElastic:
        return "InOutElastic";
    case Ease::InBack:
        return "InBack";
    case Ease::OutBack:
        return "OutBack";
    case Ease::InOutBack:
        return "InOutBack";
    case Ease::InBounce:
        return "InBounce";
    case Ease::OutBounce:
        return "OutBounce";
    case Ease::InOutBounce:
        return "InOutBounce";
    case Ease::Flash:
        return "Flash";
    case Ease::InFlash:
        return "InFlash";
    case Ease::OutFlash:
        return "OutFlash";
    case Ease::InOutFlash:
        return "InOutFlash";
    }
    // For a value outside the enumerators; like the names, a string literal the caller must not
    // free.
    return "?";
}

} // namespace engine
