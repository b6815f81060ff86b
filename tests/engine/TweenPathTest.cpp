/*
 * Drives path tweens frame by frame and checks where the object is after each step. With linear
 * easing the speed must be constant along the whole curve, however unevenly the waypoints are
 * spaced. Degenerate waypoint lists must still give finite positions, and the last frame must land
 * exactly on the goal. The object's position when the path starts serves as its first point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "tests/support/EngineTest.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

// Each test gets one fresh object, and sets its own frame length before stepping.
class TweenPathTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = engine::GameObject::Create("coin");
    }
    engine::Transform& transform() { return object->transform(); }
    engine::GameObject* object = nullptr;
};

TEST_F(TweenPathTest, MovesAtConstantSpeedAlongUnevenSegments) {
    // Collinear points 10, 10 and 20 apart: the curve stays on the line and a point at
    // time t must be 40 t along it, whatever segment it is in.
    driver.SetFixedDelta(1.0f / 16);
    Tweens::Path(transform(), {{10, 0, 0}, {20, 0, 0}, {40, 0, 0}}, 1).SetEase(Ease::Linear);
    for (int frame = 1; frame <= 16; ++frame) {
        driver.Step(1);
        const Vector3 p = transform().position();
        // One frame covers 2.5 units, so the tolerance is a tenth of a step. Frame 8 must be at
        // 20, the second waypoint, though that is two of three segments.
        EXPECT_NEAR(p.x, 40.0f * static_cast<float>(frame) / 16, 0.25f) << "frame " << frame;
        EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    }
    EXPECT_EQ(transform().position(), (Vector3{40, 0, 0}));
}

TEST_F(TweenPathTest, CurvedPathCoversEqualDistancesPerFrame) {
    driver.SetFixedDelta(1.0f / 32);
    Tweens::Path(transform(), {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1, 10).SetEase(Ease::Linear);
    std::vector<float> steps;
    Vector3 previous = transform().position();
    for (int frame = 0; frame < 32; ++frame) {
        driver.Step(1);
        // This is the straight distance between two frames, slightly less than the arc where the
        // path bends. The 6% tolerance below leaves room for that.
        steps.push_back((transform().position() - previous).Length());
        previous = transform().position();
    }
    float total = 0;
    for (float s : steps) {
        total += s;
    }
    // Comparing with the mean of the run avoids having to know the length of the curve.
    const float mean = total / static_cast<float>(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], mean, 0.06f * mean) << "frame " << i + 1;
    }
    EXPECT_EQ(transform().position(), (Vector3{0, 10, 0}));
}

// Repeated points make segments of length zero, where dividing by the length would give NaN.
TEST_F(TweenPathTest, RepeatedAndEmptyPointsNeverGiveNaN) {
    struct Case {
        const char* name;
        std::vector<Vector3> waypoints;
        Vector3 end;
    };
    const Vector3 start{3, 4, 0};
    const Case cases[] = {
        {"the start given again, then the goal", {start, start, {13, 4, 0}}, {13, 4, 0}},
        {"a point repeated in the middle", {{8, 4, 0}, {8, 4, 0}, {13, 4, 0}}, {13, 4, 0}},
        {"only the start", {start, start}, start},
        {"no waypoints", {}, start},
    };
    driver.SetFixedDelta(0.125f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the object at its own goal, so it is put back before the new path
        // starts.
        transform().SetPosition(start);
        bool done = false;
        Tweens::Path(transform(), c.waypoints, 1, 5)
            .SetEase(Ease::InOutCubic)
            .SetUpdate(true)
            .OnComplete([&] { done = true; });
        float lastX = start.x;
        for (int frame = 0; frame < 8; ++frame) {
            driver.Step(1);
            const Vector3 p = transform().position();
            // An assert, because no later check means anything once a position is NaN.
            ASSERT_TRUE(Finite(p)) << "frame " << frame;
            EXPECT_GE(p.x, lastX - 1e-4f); // heads for the goal, never back
            EXPECT_NEAR(p.y, 4.0f, 1e-4f);
            lastX = p.x;
        }
        // Eight frames of 0.125 s make the full second. A path that goes nowhere still takes its
        // whole duration and reports completion.
        EXPECT_TRUE(done);
        EXPECT_EQ(transform().position(), c.end);
    }
}

TEST_F(TweenPathTest, LocalPathFollowsTheParent) {
    auto* parent = engine::GameObject::Create("panel");
    parent->transform().localPosition = {100, 0, 0};
    object->SetParent(parent);
    driver.SetFixedDelta(0.25f);
    Tweens::LocalPath(transform(), {{0, 10, 0}}, 0.5f);
    driver.Step(2);
    // The waypoint is in the parent's space, so the world position is the parent's (100, 0, 0)
    // plus (0, 10, 0).
    EXPECT_EQ(transform().localPosition, (Vector3{0, 10, 0}));
    EXPECT_EQ(transform().position(), (Vector3{100, 10, 0}));
}
