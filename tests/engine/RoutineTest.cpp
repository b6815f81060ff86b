/*
 * Drives coroutines frame by frame and checks when they resume, when they stop and what they
 * release. The fixture fixes the frame at 0.05 s, so a wait in seconds becomes a known number of
 * frames, and Mark notes each event with its frame number. A routine runs up to its first wait
 * inside StartCoroutine; after that only driver.Step moves it on. The routines are lambdas whose
 * captures live in the lambda object and not in the coroutine, so each lambda has to outlive the
 * routine made from it.
 */
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "tests/support/EngineTest.h"

namespace {

// Adds nothing to Component; it only gives the routines an object whose deactivation or
// destruction can stop them.
class Owner : public engine::Component {};

class RoutineTest : public testsupport::EngineTest {
protected:
    Owner* owner = nullptr;
    std::vector<std::string> events;
    void SetUp() override {
        EngineTest::SetUp();
        driver.SetFixedDelta(0.05f);
        owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
    }
    // Gives entries such as begin@0, so one comparison checks both the order and the frame.
    void Mark(const std::string& what) { events.push_back(what + "@" + std::to_string(engine::Time::frameCount())); }
};

} // namespace

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenResumesAfterTheWaitedTime) {
    auto routine = [this]() -> engine::Routine {
        Mark("begin");
        co_await engine::WaitForSeconds{0.5f};
        Mark("after-half-second");
        co_await engine::NextFrame{};
        Mark("next-frame");
    };
    owner->StartCoroutine(routine());
    EXPECT_EQ(events, (std::vector<std::string>{"begin@0"}));
    driver.Step(12);
    // 0.5 s at 0.05 s per frame is reached in frame 10.
    EXPECT_EQ(events, (std::vector<std::string>{"begin@0", "after-half-second@10", "next-frame@11"}));
}

TEST_F(RoutineTest, ScaledWaitsHoldAtTimeScaleZeroWhileRealtimeWaitsGoOn) {
    engine::Time::SetTimeScale(0);
    bool scaledDone = false, realDone = false;
    auto scaled = [&]() -> engine::Routine {
        co_await engine::WaitForSeconds{0.2f};
        scaledDone = true;
    };
    auto real = [&]() -> engine::Routine {
        co_await engine::WaitForSecondsRealtime{0.2f};
        realDone = true;
    };
    owner->StartCoroutine(scaled());
    owner->StartCoroutine(real());
    // Ten frames make 0.5 s, well past the 0.2 s wait, yet at time scale 0 the scaled wait has
    // gained nothing.
    driver.Step(10);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    engine::Time::SetTimeScale(1);
    // Four frames of 0.05 s are the full 0.2 s, so the scaled wait starts from zero here.
    driver.Step(4);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, WaitUntilChildRoutinesAndEndOfFrame) {
    bool flag = false;
    auto child = [this]() -> engine::Routine {
        Mark("child-begin");
        co_await engine::NextFrame{};
        Mark("child-end");
    };
    // The child lambda is captured by copy, so its own captures live as long as the parent lambda
    // does.
    auto parent = [&, child]() -> engine::Routine {
        co_await engine::WaitUntil{[&] { return flag; }};
        Mark("flag");
        co_await child();
        Mark("parent-after-child");
        co_await engine::WaitForEndOfFrame{};
        Mark("end-of-frame");
    };
    owner->StartCoroutine(parent());
    driver.Step(3);
    EXPECT_TRUE(events.empty());
    // Set after frame 3, so the condition is first seen true in frame 4. The child starts in that
    // same frame and waits one frame, and the parent goes on in frame 5 without losing another.
    flag = true;
    driver.Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"flag@4", "child-begin@4", "child-end@5", "parent-after-child@5",
                                                "end-of-frame@5"}));
}

TEST_F(RoutineTest, StopsWhenTheOwnerIsDeactivatedOrDestroyedAndCanStopItself) {
    int ticks = 0;
    auto counter = [&]() -> engine::Routine {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    };
    auto handle = owner->StartCoroutine(counter());
    driver.Step(3);
    // One tick inside StartCoroutine plus one in each of the three frames.
    EXPECT_EQ(ticks, 4);
    owner->gameObject().SetActive(false);
    // No frame passes between the two calls, so the routine must be stopped by the deactivation
    // itself and not by a later check of the active state.
    owner->gameObject().SetActive(true);
    driver.Step(3);
    EXPECT_EQ(ticks, 4) << "deactivation stops the routine; reactivation does not resume it";
    EXPECT_FALSE(handle.IsRunning());

    // The body reads this handle by reference, and the first tick runs before StartCoroutine has
    // returned and filled it. Stopping at the third tick ensures that it is set by then.
    engine::RoutineHandle self;
    int selfTicks = 0;
    auto selfStopping = [&]() -> engine::Routine {
        for (;;) {
            if (++selfTicks == 3) {
                // The call returns into the body, which runs on to its next wait and is not
                // resumed from there; the count therefore stays at 3 over six frames.
                owner->StopCoroutine(self);  // from inside its own body
            }
            co_await engine::NextFrame{};
        }
    };
    self = owner->StartCoroutine(selfStopping());
    driver.Step(6);
    EXPECT_EQ(selfTicks, 3);

    int lastTicks = 0;
    auto last = [&]() -> engine::Routine {
        for (;;) {
            ++lastTicks;
            co_await engine::NextFrame{};
        }
    };
    owner->StartCoroutine(last());
    engine::Destroy(&owner->gameObject());
    driver.Step(3);
    // Only the tick made at the start: the owner is destroyed before the first frame.
    EXPECT_EQ(lastTicks, 1);
    EXPECT_EQ(engine::RoutineRunner::RunningCount(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    bool otherRan = false;
    auto failing = [&]() -> engine::Routine {
        co_await engine::NextFrame{};
        throw std::runtime_error("bad data");
    };
    auto other = [&]() -> engine::Routine {
        co_await engine::WaitForSeconds{0.1f};
        otherRan = true;
    };
    owner->StartCoroutine(failing());
    owner->StartCoroutine(other());
    // The failing routine throws in frame 1, while the other needs 0.1 s, two frames, and so
    // finishes after the failure.
    driver.Step(4);
    EXPECT_TRUE(otherRan);
    bool logged = false;
    for (auto& line : LogTexts()) {
        logged = logged || line.find("bad data") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(RoutineTest, AHandleCapturedByAWaitInsideABlockIsReleasedOnce) {
    auto flag = std::make_shared<bool>(false);
    bool after = false;
    // The pointer comes in by value, so the coroutine holds one copy as its parameter, another in
    // held and a third inside the wait's condition.
    auto routine = [&](std::shared_ptr<bool> f) -> engine::Routine {
        if (f) {
            auto held = f;
            auto wait = engine::WaitUntil::Holding([held] { return *held; });
            co_await wait;
        }
        after = true;
    };
    owner->StartCoroutine(routine(flag));
    driver.Step(2);
    *flag = true;
    driver.Step(2);
    EXPECT_TRUE(after);
    // Only the test's own pointer is left. A higher count would mean that a copy was never
    // released.
    EXPECT_EQ(flag.use_count(), 1) << "every copy the routine made is released exactly once";
}

TEST_F(RoutineTest, AChildRoutineKeepsItsOwnCopyOfATextArgument) {
    std::string seen;
    // The text is taken by value because the child reads it a frame later. A reference could then
    // point to a string that no longer exists, above all for the temporary in the second call.
    auto child = [&](std::string text) -> engine::Routine {
        co_await engine::NextFrame{};
        seen = text;
    };
    auto parent = [&]() -> engine::Routine {
        std::string query = "a text long enough to live on the heap, not in the small buffer";
        co_await child(query);
        co_await child(query + "!");
    };
    owner->StartCoroutine(parent());
    // Each child waits one frame and the second starts when the first ends, so four frames are
    // enough. The second text overwrites the first in seen.
    driver.Step(4);
    EXPECT_EQ(seen, "a text long enough to live on the heap, not in the small buffer!");
}
