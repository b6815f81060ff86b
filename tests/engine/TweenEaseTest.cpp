/*
 * Pins the easing curves as pure functions of time, without any tween or frame loop. A table fixes
 * chosen points of single curves, and a sweep over the whole list checks what they have in common:
 * exact ends, clamped input and finite values between. The remaining tests vary the optional
 * parameters for flash count and overshoot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {
// The sweep below covers just what is listed here, so a new ease has to be added by hand.
const Ease kAllEases[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic,  Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,  Ease::Flash,   Ease::InFlash,  Ease::OutFlash,   Ease::InOutFlash,
};
} // namespace

TEST(TweenEaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Expected values come from the closed formulas. InOutCubic at 0.75 is 1 - 4 * 0.25^3 =
    // 0.9375, and InExpo at 0.5 is 2^-5 = 0.03125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InOutSine, 0.5f, 0.5f},
        // The classic overshoot 1.70158: about 8.8% past each end at half time.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InFlash, 0.5f, 0.25f}, // one flash: an ease-in
        {Ease::Flash, 0.4f, 0.4f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << engine::EaseName(c.ease) << " at " << c.t;
    }
}

TEST(TweenEaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease ease : kAllEases) {
        // Compared exactly, not within a tolerance: a finished tween must land on its goal without
        // a rounding residue.
        EXPECT_EQ(EaseValue(ease, 0), 0.0f) << engine::EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1), 1.0f) << engine::EaseName(ease);
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << engine::EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 2), 1.0f) << engine::EaseName(ease);
        // NaN fails every ordered comparison, so it can slip through a plain range clamp. It has
        // to count as the start.
        EXPECT_EQ(EaseValue(ease, NAN), 0.0f) << engine::EaseName(ease);
        // Near the ends the curve is close to them (no jump at the last frame).
        EXPECT_NEAR(EaseValue(ease, 0.999f), 1.0f, 0.05f) << engine::EaseName(ease);
        for (int i = 1; i < 100; ++i) {
            EXPECT_TRUE(std::isfinite(EaseValue(ease, static_cast<float>(i) / 100)))
                << engine::EaseName(ease);
        }
    }
}

TEST(TweenEaseTest, FlashesSwingBetweenTheEnds) {
    engine::EaseParams two;
    two.flashes = 2;
    // Two flashes make a triangle wave: 2t rises to 1 at half time, then falls, so t = 0.75 gives
    // 2 - 1.5 = 0.5.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.25f, two), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f, two), 1.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.75f, two), 0.5f, 1e-6f);
    EXPECT_EQ(EaseValue(Ease::Flash, 1.0f, two), 0.0f); // an even count ends where it began
    engine::EaseParams three;
    three.flashes = 3;
    // An odd count finishes on a rising swing, so it ends at 1.
    EXPECT_EQ(EaseValue(Ease::InFlash, 1.0f, three), 1.0f);
}

TEST(TweenEaseTest, BackOvershootIsAParameter) {
    engine::EaseParams none;
    none.overshoot = 0;
    // The curve is t^2 * ((s + 1) * t - s). With s = 0 that leaves t^3; with the default s, t =
    // 0.2 gives about -0.046.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, none), 0.125f, 1e-6f); // plain cubic
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);                  // dips below the start
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);                 // passes the end
}
