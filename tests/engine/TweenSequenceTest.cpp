/*
 * Checks how sequences place tweens, pauses and callbacks on one timeline and play them as a unit.
 * Linear tweens drive plain float gauges in quarter-second frames, so a gauge's value shows
 * directly how far its tween has come. A tween handed to a sequence is owned by it from then on:
 * it shares the sequence's loops, time source and end. The tests also cover looping, killing and
 * wrong use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "tests/support/EngineTest.h"

using engine::Ease;
using engine::LoopType;
using engine::Tweens;

namespace {
class Gauge : public engine::Component {
public:
    float value = 0;
};

// Linear easing makes the value equal to the elapsed share of the duration. The lambdas hold the
// gauge by reference, so it has to outlive the tween, and it is also passed as the target.
engine::Tween& GaugeTo(Gauge& gauge, float to, float duration) {
    return Tweens::To([&gauge] { return gauge.value; }, [&gauge](const float& v) { gauge.value = v; }, to,
                      duration, &gauge)
        .SetEase(Ease::Linear);
}
} // namespace

class TweenSequenceTest : public testsupport::EngineTest {
protected:
    // The four gauges are separate components on one object, so four tweens can run side by side
    // without writing the same value.
    void SetUp() override {
        EngineTest::SetUp();
        driver.SetFixedDelta(0.25f);
        auto* go = engine::GameObject::Create("gauges");
        for (auto*& g : gauges) {
            g = go->AddComponent<Gauge>();
        }
    }
    Gauge* gauges[4] = {};
    Gauge& a() { return *gauges[0]; }
    Gauge& b() { return *gauges[1]; }
    Gauge& c() { return *gauges[2]; }
    Gauge& d() { return *gauges[3]; }
    std::vector<std::string> events;
};

TEST_F(TweenSequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    // The handle is taken before the sequence adopts the tween, to follow the child's lifetime
    // from outside.
    engine::TweenHandle first = GaugeTo(a(), 1, 1);
    auto& s = Tweens::NewSequence();
    s.Append(*first.get())                   // [0, 1]
        .Append(GaugeTo(b(), 1, 1))          // [1, 2]
        .Join(GaugeTo(c(), 1, 0.5f))         // [1, 1.5]
        .Insert(0.5f, GaugeTo(d(), 1, 0.5f)) // [0.5, 1]
        .AppendInterval(0.5f)                // ends at 2.5
        .InsertCallback(1.15f, [&] { events.push_back("at 1.15"); })
        .AppendCallback([&] { events.push_back("at the end"); });
    s.OnComplete([&] { events.push_back("complete"); });

    // Frames are counted from the start of the sequence, and the events are all those seen so far.
    struct Sample {
        int frames;
        float a, b, c, d;
        std::vector<std::string> events;
    };
    // At frame 5 (1.25 s) b is a quarter through its second and c halfway through its half second.
    // The callback at 1.15 falls between two frames and fires on the first frame past it.
    const Sample samples[] = {
        {1, 0.25f, 0, 0, 0, {}},
        {2, 0.5f, 0, 0, 0, {}},
        {3, 0.75f, 0, 0, 0.5f, {}},
        {4, 1, 0, 0, 1, {}},
        {5, 1, 0.25f, 0.5f, 1, {"at 1.15"}},
        {6, 1, 0.5f, 1, 1, {"at 1.15"}},
        {8, 1, 1, 1, 1, {"at 1.15"}},
        {9, 1, 1, 1, 1, {"at 1.15"}},
        {10, 1, 1, 1, 1, {"at 1.15", "at the end", "complete"}},
    };
    int frame = 0;
    for (const Sample& sample : samples) {
        driver.Step(sample.frames - frame);
        frame = sample.frames;
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(a().value, sample.a);
        EXPECT_FLOAT_EQ(b().value, sample.b);
        EXPECT_FLOAT_EQ(c().value, sample.c);
        EXPECT_FLOAT_EQ(d().value, sample.d);
        EXPECT_EQ(events, sample.events);
        EXPECT_TRUE(first.IsActive() == (frame < 10)); // a child lives as long as its sequence
    }
    // More frames after the end must not repeat a callback or leave a tween behind.
    driver.Step(4);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, LoopsReplayTheTimelineAndItsCallbacks) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<std::pair<int, float>> framesToA; // after N frames of 0.25 s
        int callbacksAtEnd;
        float endA;
    };
    // One second: the gauge rises in 0.5 s, then holds; a callback at 0.25 s.
    const Case cases[] = {
        {LoopType::Restart, 3, {{1, 0.5f}, {3, 1}, {4, 0}, {5, 0.5f}, {9, 0.5f}}, 3, 1},
        {LoopType::Yoyo, 2, {{1, 0.5f}, {4, 1}, {6, 1}, {7, 0.5f}}, 2, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        // The tween takes its start from the gauge, and the Restart case leaves it at 1.
        a().value = 0;
        int callbacks = 0, completions = 0;
        auto& s = Tweens::NewSequence();
        s.Append(GaugeTo(a(), 1, 0.5f)).AppendInterval(0.5f).InsertCallback(0.25f, [&] { ++callbacks; });
        s.SetLoops(k.loops, k.type).OnComplete([&] { ++completions; });
        int frame = 0;
        for (auto [frames, value] : k.framesToA) {
            driver.Step(frames - frame);
            frame = frames;
            EXPECT_FLOAT_EQ(a().value, value) << "after " << frames << " frames";
        }
        // A loop lasts four frames; this plays what is left of the last one.
        driver.Step(4 * k.loops - frame);
        EXPECT_FLOAT_EQ(a().value, k.endA);
        EXPECT_EQ(callbacks, k.callbacksAtEnd);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenSequenceTest, EndlessSequenceRunsUntilKilledByItsTarget) {
    auto* finger = engine::GameObject::Create("finger");
    int completions = 0;
    engine::TweenHandle child = GaugeTo(a(), 1, 0.5f);
    auto& s = Tweens::NewSequence();
    s.Append(*child.get()).AppendInterval(1);
    s.SetLoops(-1).SetTarget(finger).OnComplete([&] { ++completions; });
    // One loop is 1.5 s or 6 frames. After ten loops, one more frame puts the gauge at 0.25 / 0.5
    // = 0.5.
    driver.Step(6 * 10 + 1);
    EXPECT_FLOAT_EQ(a().value, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(finger));
    EXPECT_FALSE(Tweens::IsTweening(&a())); // tweens inside a sequence are the sequence's
    // The sequence counts as one, its child is not counted, and killing it ends both. Without the
    // complete flag the gauge stays where it was and OnComplete is not called.
    EXPECT_EQ(Tweens::Kill(finger), 1);
    EXPECT_FALSE(child.IsActive());
    driver.Step(2);
    EXPECT_FLOAT_EQ(a().value, 0.5f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenSequenceTest, UnscaledSequencePlaysAtTimeScaleZero) {
    bool called = false;
    auto& s = Tweens::NewSequence();
    s.Append(GaugeTo(a(), 1, 1)).InsertCallback(0.5f, [&] { called = true; });
    // Set on the sequence after the append, yet it governs the child too: the child follows the
    // timeline's clock.
    s.SetUpdate(true);
    GaugeTo(b(), 1, 1); // scaled, on its own
    engine::Time::SetTimeScale(0);
    // Two frames reach 0.5 s of real time, exactly the callback's time, which is enough to fire
    // it.
    driver.Step(2);
    EXPECT_FLOAT_EQ(a().value, 0.5f);
    EXPECT_TRUE(called);
    EXPECT_EQ(b().value, 0.0f);
}

TEST_F(TweenSequenceTest, MisuseIsLoggedAndLosesNothing) {
    engine::TweenHandle running = GaugeTo(a(), 1, 1);
    driver.Step(1);
    auto& s = Tweens::NewSequence();
    engine::TweenHandle sequence = s;
    // The refused tween goes on playing by itself and takes up no time in the sequence.
    s.Append(*running.get());                                     // already playing on its own
    s.Append(GaugeTo(b(), 1, 0.5f).SetLoops(-1, LoopType::Yoyo)); // endless inside a timeline
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                              "Only a new tween can be added to a sequence",
                              "A tween with endless loops was added to a sequence; it plays once",
                          }));
    // The running tween reaches its full second here. The sequence holds just b's half second, so
    // it is over too; had the refused tween taken its second, b would still be at 0.
    driver.Step(3);
    EXPECT_FLOAT_EQ(a().value, 1.0f);
    EXPECT_FLOAT_EQ(b().value, 1.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenSequenceTest, KillWithCompleteFinishesTheTimeline) {
    std::vector<std::string> seen;
    auto& s = Tweens::NewSequence();
    s.Append(GaugeTo(a(), 1, 1)).AppendCallback([&] { seen.push_back("callback"); });
    s.OnComplete([&] { seen.push_back("complete"); });
    driver.Step(1);
    // Jumping from 0.25 s to the end still fires the callback that was skipped over, and does so
    // before OnComplete.
    s.Kill(true);
    EXPECT_FLOAT_EQ(a().value, 1.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"callback", "complete"}));
}
