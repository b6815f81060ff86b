/*
 * Exercises single tweens through the frame driver: start values, easing, delays, loops,
 * callbacks, time scale and the ways a tween can end. A tween is set up by chaining on the
 * returned reference, then advances once per driver step. Tests that look at a tween later keep a
 * handle, which goes empty once the tween is gone, whereas the reference must not be used after
 * that. Targets matter because a tween can be found, killed or dropped through the object it
 * belongs to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "tests/support/EngineTest.h"

using engine::Ease;
using engine::LoopType;
using engine::Tweens;
using engine::Vector3;

namespace {
// A component with a tweenable value, standing in for a widget (an image's fill).
class Gauge : public engine::Component {
public:
    float value = 0;
    int writes = 0;
};

// No ease is set here, so the default applies unless the caller chains another. The gauge is
// captured by reference; naming it as the target is what lets the tween stop when the component is
// destroyed.
engine::Tween& GaugeTo(Gauge& gauge, float to, float duration) {
    return Tweens::To([&gauge] { return gauge.value; },
                      [&gauge](const float& v) {
                          gauge.value = v;
                          ++gauge.writes;
                      },
                      to, duration, &gauge);
}
} // namespace

// Quarter-second frames: every sample time is exact in binary floating point.
class TweenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver.SetFixedDelta(0.25f);
        object = engine::GameObject::Create("target");
    }
    engine::Transform& transform() { return object->transform(); }
    engine::GameObject* object = nullptr;
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCompletesOnceAtTheEnd) {
    int completions = 0;
    engine::TweenHandle handle = Tweens::LocalMoveX(transform(), 10, 1).OnComplete([&] { ++completions; });
    driver.Step(2);
    // OutQuad gives 1 - 0.5^2 = 0.75 of the way to 10.
    EXPECT_FLOAT_EQ(transform().localPosition.x, 7.5f); // OutQuad at half time
    EXPECT_TRUE(handle.IsPlaying());
    driver.Step(2);
    EXPECT_FLOAT_EQ(transform().localPosition.x, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.IsActive());
    // A finished tween leaves its handle empty, so a late Kill through it does nothing.
    EXPECT_EQ(handle.get(), nullptr);
    driver.Step(4);
    EXPECT_EQ(completions, 1);
    handle.Kill(); // harmless once gone
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<std::pair<int, float>> framesToX; // after N frames of 0.25 s
        float endX;
        int framesToEnd;
    };
    // A frame that falls exactly on a loop boundary shows the next loop: Restart reads 0 at frame
    // 4, not 10. Yoyo runs back from 10, so 1.25 s gives 7.5. Incremental starts each loop where
    // the last ended, so 2.5 s gives 20 + 5 = 25.
    const Case cases[] = {
        {LoopType::Restart, 3, {{2, 5}, {4, 0}, {5, 2.5f}, {11, 7.5f}}, 10, 12},
        {LoopType::Yoyo, 2, {{2, 5}, {4, 10}, {5, 7.5f}, {7, 2.5f}}, 0, 8},
        {LoopType::Incremental, 3, {{2, 5}, {4, 10}, {6, 15}, {10, 25}}, 30, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The object is created again after the reset so that transform() does not use one from
        // before it. The frame length is not set again, so the 0.25 s from the set-up has to
        // survive the reset.
        engine::Runtime::ResetAll();
        object = engine::GameObject::Create("target");
        int completions = 0;
        Tweens::LocalMoveX(transform(), 10, 1)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completions; });
        int frame = 0;
        for (auto [frames, x] : c.framesToX) {
            driver.Step(frames - frame);
            frame = frames;
            EXPECT_NEAR(transform().localPosition.x, x, 1e-4f) << "after " << frames << " frames";
        }
        // Finishing a single loop does not count as completion; just the last one does.
        EXPECT_EQ(completions, 0);
        driver.Step(c.framesToEnd - frame);
        EXPECT_FLOAT_EQ(transform().localPosition.x, c.endX);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(Tweens::IsTweening(transform()));
    }
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatMoment) {
    Tweens::LocalMoveX(transform(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    driver.Step(1);
    EXPECT_EQ(transform().localPosition.x, 0.0f);
    transform().localPosition.x = 6; // moved while the tween waits
    driver.Step(1);                  // the delay ends exactly: the start is taken here
    EXPECT_FLOAT_EQ(transform().localPosition.x, 6.0f);
    // Half of the second has run since the start was taken at 6, so x is 6 + (10 - 6) * 0.5 = 8. A
    // start taken when the tween was created would give 5.
    driver.Step(2);
    EXPECT_FLOAT_EQ(transform().localPosition.x, 8.0f);
}

TEST_F(TweenTest, FromRelativeAndInPlaceValues) {
    // From writes the start value immediately, so the object does not show its old scale until the
    // first frame.
    auto& scale = Tweens::Scale(transform(), 1, 1).From(Vector3{0.5f, 0.5f, 1});
    scale.SetEase(Ease::Linear);
    EXPECT_EQ(transform().localScale, (Vector3{0.5f, 0.5f, 1})); // set at once
    transform().localPosition.y = 3;
    // Relative means the 20 is added to the start, so y runs from 3 to 23 and is 13 at half time.
    Tweens::LocalMoveY(transform(), 20, 1).SetRelative().SetEase(Ease::Linear);
    driver.Step(2);
    EXPECT_FLOAT_EQ(transform().localScale.x, 0.75f);
    EXPECT_FLOAT_EQ(transform().localScale.z, 1.0f);
    EXPECT_FLOAT_EQ(transform().localPosition.y, 13.0f);
    driver.Step(2);
    EXPECT_EQ(transform().localScale, Vector3::One());
    EXPECT_FLOAT_EQ(transform().localPosition.y, 23.0f);
}

TEST_F(TweenTest, UnscaledTweensAndDelaysRunAtTimeScaleZero) {
    auto* other = engine::GameObject::Create("paused");
    bool realCall = false, gameCall = false;
    Tweens::Scale(transform(), 2, 0.5f).SetUpdate(true).SetDelay(0.25f).SetEase(Ease::Linear);
    Tweens::Scale(other->transform(), 2, 0.5f).SetEase(Ease::Linear);
    // The last argument makes this call count real time; the one below keeps game time and must
    // wait.
    Tweens::DelayedCall(
        1, [&] { realCall = true; }, true);
    Tweens::DelayedCall(1, [&] { gameCall = true; });
    engine::Time::SetTimeScale(0);
    driver.Step(2);
    EXPECT_FLOAT_EQ(transform().localScale.x, 1.5f); // 0.25 s delay, then half way
    EXPECT_EQ(other->transform().localScale, Vector3::One());
    driver.Step(2);
    EXPECT_EQ(transform().localScale, (Vector3{2, 2, 2}));
    EXPECT_TRUE(realCall);
    EXPECT_FALSE(gameCall);
    // At time scale zero a scaled tween is held, not dropped, and goes on from where it was when
    // time runs again.
    EXPECT_TRUE(Tweens::IsTweening(other->transform()));
    // Four frames give the full second of game time the delayed call still needs, and more than
    // the half second of the scale tween.
    engine::Time::SetTimeScale(1);
    driver.Step(4);
    EXPECT_EQ(other->transform().localScale, (Vector3{2, 2, 2}));
    EXPECT_TRUE(gameCall);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweensWithoutCallbacks) {
    auto* rect = object->AddComponent<engine::RectTransform>();
    auto* bystander = engine::GameObject::Create("bystander");
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    Tweens::Scale(transform(), 2, 1).OnComplete(count);
    Tweens::AnchorPosY(*rect, -40, 1).OnComplete(count).OnUpdate(count);
    Tweens::RotateZ(transform(), 90, 1).SetLoops(-1).OnComplete(count);
    engine::TweenHandle other = Tweens::Scale(bystander->transform(), 2, 1);
    driver.Step(1);
    // The OnUpdate has already counted during the first frame, so later checks compare with this
    // snapshot instead of zero.
    const int callbacksBefore = callbacks;
    const Vector3 scaleAtKill = transform().localScale;

    EXPECT_TRUE(Tweens::IsTweening(rect)); // the rect transform and its object are one target
    // Three tweens share this target: scale, anchor position and the endless rotation. The
    // bystander's tween is not counted.
    EXPECT_EQ(Tweens::Kill(rect), 3);
    EXPECT_FALSE(Tweens::IsTweening(object));
    // Two seconds are enough for each of the one-second tweens to have finished and called back,
    // had it survived.
    driver.Step(8);
    EXPECT_EQ(callbacks, callbacksBefore);
    EXPECT_EQ(transform().localScale, scaleAtKill);
    EXPECT_EQ(bystander->transform().localScale, (Vector3{2, 2, 2}));
    EXPECT_FALSE(other.IsActive());

    // With complete = true the tween jumps to its end and reports it.
    Tweens::LocalMoveX(transform(), 5, 1).OnComplete(count);
    EXPECT_EQ(Tweens::Kill(transform(), true), 1);
    EXPECT_FLOAT_EQ(transform().localPosition.x, 5.0f);
    EXPECT_EQ(callbacks, callbacksBefore + 1);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    // Covers tweens made through a component's own lambdas, through the transform and along a
    // path, since each of them holds on to the object in its own way. The survivor shows that the
    // others keep playing.
    auto* gauge = object->AddComponent<Gauge>();
    auto* survivor = engine::GameObject::Create("survivor")->AddComponent<Gauge>();
    int callbacks = 0;
    GaugeTo(*gauge, 1, 1).OnComplete([&] { ++callbacks; }).OnUpdate([&] { ++callbacks; });
    GaugeTo(*survivor, 1, 1);
    Tweens::Scale(transform(), 3, 1).OnComplete([&] { ++callbacks; });
    engine::TweenHandle path = Tweens::Path(transform(), {{5, 5, 0}}, 1);
    driver.Step(1);
    const int callbacksBefore = callbacks;
    // Destruction is deferred to the end of the next frame, so the tweens still run once more on a
    // live object.
    engine::Destroy(object);
    driver.Step(1); // destroyed at the end of this frame
    driver.Step(6); // the freed object must never be touched (the sanitizer build checks)
    EXPECT_EQ(callbacks, callbacksBefore + 1); // the OnUpdate of the frame it was still there
    EXPECT_FALSE(path.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FLOAT_EQ(survivor->value, 1.0f);
}

TEST_F(TweenTest, TweensPlayOnWhileTheTargetIsInactive) {
    int completions = 0;
    // The callback runs after the final value is written. In the other order the scale would end
    // at 0.5 instead of one.
    Tweens::Scale(transform(), 0.5f, 0.5f).SetUpdate(true).OnComplete([&] {
        ++completions;
        transform().localScale = Vector3::One();
    });
    object->SetActive(false);
    driver.Step(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(transform().localScale, Vector3::One());
}

TEST_F(TweenTest, LaterTweenOnTheSamePropertyWins) {
    // Tweens on one property run in the order they were created, and the last write of the frame
    // is what stays.
    Tweens::Scale(transform(), 1, 1).From(Vector3{0.5f, 0.5f, 1}).SetEase(Ease::Linear);
    driver.Step(1);
    // A close started while the open still runs.
    Tweens::Scale(transform(), Vector3{0.5f, 0.5f, 1}, 0.5f).SetEase(Ease::Linear);
    driver.Step(1);
    // The open writes 0.75 first; the close then starts from that and is half way.
    EXPECT_FLOAT_EQ(transform().localScale.x, 0.625f);
    // The open writes 0.875 in this frame, then the close reaches its end and overwrites it with
    // 0.5.
    driver.Step(1);
    EXPECT_FLOAT_EQ(transform().localScale.x, 0.5f);
    driver.Step(1); // the open is still running and now wins alone
    EXPECT_FLOAT_EQ(transform().localScale.x, 1.0f);
}

TEST_F(TweenTest, SpinnerTurnsHalfATurnPerLoopForever) {
    driver.SetFixedDelta(1.0f / 16); // 12 frames per 0.75 s loop
    transform().localEulerAngles.z = 0;
    Tweens::RotateZ(transform(), 180, 0.75f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    float previous = 0;
    for (int frame = 1; frame <= 12 * 40; ++frame) {
        driver.Step(1);
        // The angle is not wrapped at 360, so 40 loops must read 7200 degrees; each frame adds 180
        // / 12 = 15.
        const float z = transform().localEulerAngles.z;
        ASSERT_GT(z, previous) << "frame " << frame; // never jumps back
        ASSERT_NEAR(z, 15.0f * static_cast<float>(frame), 1e-2f) << "frame " << frame;
        previous = z;
    }
    EXPECT_FLOAT_EQ(transform().localEulerAngles.z, 40 * 180.0f);
    EXPECT_TRUE(Tweens::IsTweening(transform()));
    // The tween was made on the transform, yet the object finds it too. Killing without completion
    // leaves the angle as it is.
    Tweens::Kill(object); // what the spinner does when it is switched off
    driver.Step(4);
    EXPECT_FLOAT_EQ(transform().localEulerAngles.z, 40 * 180.0f);
}

TEST_F(TweenTest, PunchSwingsAndReturnsExactlyToTheStart) {
    struct Case {
        int vibrato;
        float elasticity;
        float maxAbove; // the furthest above the start, as a share of the punch
        float maxBelow; // the furthest below it
    };
    // With three swings and full elasticity the first reaches the whole punch above the start and
    // the deepest one below it is two thirds. Elasticity 0 keeps the value from going below the
    // start at all.
    const Case cases[] = {
        {1, 1, 1.0f, 0.0f},
        {3, 1, 1.0f, 2.0f / 3},
        {3, 0, 1.0f, 0.0f},
    };
    // Fine frames let the sampled peaks come within 0.01 of the real ones.
    driver.SetFixedDelta(1.0f / 64);
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: 11, 31 and 30.
        SCOPED_TRACE(c.vibrato * 10 + static_cast<int>(c.elasticity));
        // Starting from 2 tells a return to the start from a reset to a scale of one.
        transform().localScale = {2, 2, 2};
        Tweens::PunchScale(transform(), {1, 1, 0}, 1, c.vibrato, c.elasticity).SetEase(Ease::Linear);
        float above = 0, below = 0;
        for (int i = 0; i < 64; ++i) {
            driver.Step(1);
            above = std::max(above, transform().localScale.x - 2);
            below = std::max(below, 2 - transform().localScale.x);
            // The punch has no z part, so z must not change even by rounding.
            ASSERT_EQ(transform().localScale.z, 2.0f);
        }
        EXPECT_NEAR(above, c.maxAbove, 0.01f);
        EXPECT_NEAR(below, c.maxBelow, 0.01f);
        EXPECT_EQ(transform().localScale, (Vector3{2, 2, 2}));
        EXPECT_FALSE(Tweens::IsTweening(transform()));
    }
}

TEST_F(TweenTest, CallbacksCanKillTheirOwnTweenAndStartOthers) {
    auto* gauge = object->AddComponent<Gauge>();
    std::vector<float> seen;
    // Declared before the tween so that the callback can capture it by reference; it is filled in
    // before the first frame runs the callback.
    engine::TweenHandle self;
    self = GaugeTo(*gauge, 1, 1).SetEase(Ease::Linear).OnUpdate([&] {
        seen.push_back(gauge->value);
        if (gauge->value >= 0.5f) {
            // The tween is killed inside its own callback, and the next line still reads a
            // captured variable. The callback therefore has to stay alive until it returns.
            self.Kill();
            GaugeTo(*gauge, 0, 0.25f).SetEase(Ease::Linear);
        }
    });
    driver.Step(2);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_FALSE(self.IsActive());
    // The new tween lasts one frame and is still active, so it did not advance in the frame that
    // created it. The next step takes it to 0.
    EXPECT_TRUE(Tweens::IsTweening(gauge));
    driver.Step(1);
    EXPECT_EQ(gauge->value, 0.0f);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TweenTest, AlphaAndColourTweensOnAGenericProperty) {
    struct Tint : engine::Component {
        engine::Color color{0, 0, 0, 0.6f};
    };
    auto* tint = object->AddComponent<Tint>();
    auto get = [tint] { return tint->color; };
    auto set = [tint](const engine::Color& c) { tint->color = c; };
    // Just the alpha moves: half of the way from 0.6 to 0 is 0.3.
    Tweens::ToAlpha(get, set, 0, 0.5f, tint).SetEase(Ease::Linear);
    driver.Step(1);
    EXPECT_FLOAT_EQ(tint->color.a, 0.3f);
    // This tween needs a single frame and was made later, so its colour is the one that stays
    // although the alpha tween also finishes now.
    Tweens::To(get, set, engine::Color{1, 1, 1, 0}, 0.25f, tint);
    driver.Step(1);
    EXPECT_EQ(tint->color, (engine::Color{1, 1, 1, 0}));
    Tweens::To(get, set, engine::Color::White(), 1, tint);
    // Losing the component is enough to end the tween, which would otherwise call lambdas holding
    // a dangling pointer.
    engine::Destroy(tint); // the component alone, its object stays
    driver.Step(2);
    EXPECT_FALSE(Tweens::IsTweening(object));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Pauses are counted, so time resumes only after as many releases as pushes, in whatever order the
// holders let go.
TEST_F(TweenTest, GameTimeStopsWhileAnyPauseIsHeldWhoeverReleasesFirst) {
    Tweens::Scale(transform(), 3, 2).SetEase(Ease::Linear);
    engine::Time::PushPause(); // a dialog
    engine::Time::PushPause(); // a popup opened in the same frame
    driver.Step(1);
    EXPECT_EQ(transform().localScale, Vector3::One());
    engine::Time::PopPause(); // the popup closes first
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    driver.Step(1);
    EXPECT_EQ(transform().localScale, Vector3::One());
    engine::Time::PopPause();
    // The count stops at zero. At -1, the next push would bring it back to zero and fail to stop
    // the game.
    engine::Time::PopPause(); // an extra release does not go below none
    EXPECT_EQ(engine::Time::pauseCount(), 0);
    // One of the two seconds has passed, and the paused frames did not count, so the scale is
    // halfway from 1 to 3.
    driver.StepSeconds(1);
    EXPECT_FLOAT_EQ(transform().localScale.x, 2.0f);
}
