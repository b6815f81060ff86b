/*
 * Checks how a camera view maps world points to the screen and back, and which camera counts as
 * the main one as cameras are made, switched off, destroyed or retagged. The mapping test uses
 * plain CameraView values and needs no camera object. The main-camera test is one long sequence on
 * a scene that starts without cameras, so each step relies on the state left by the steps before
 * it.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class CameraTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("Cameras", [](Scene&) {});
        SceneManager::LoadSceneNow("Cameras");
    }
    static Camera* MakeCamera(const char* name, const char* tag, Vector3 position, float size = 9.6f) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform().localPosition = position;
        auto* camera = go->AddComponent<Camera>();
        camera->orthographicSize = size;
        return camera;
    }
};

TEST_F(CameraTest, WorldAndScreenPointsMapBothWays) {
    struct Case {
        Vector3 cameraPosition;
        float size;
        Vector3 world;
        Vector2 screen;
    };
    // The size is half the view's height in world units. On the 1080 x 1920 screen, 9.6 gives 960
    // / 9.6 = 100 pixels per unit, so (5.4, 9.6) lands at (540 + 540, 960 + 960); 4.8 gives 200
    // per unit, so (1, 1) lands at (740, 1160).
    const Case cases[] = {
        {{0, 0, -10}, 9.6f, {0, 0, 0}, {540, 960}},     {{0, 0, -10}, 9.6f, {5.4f, 9.6f, 0}, {1080, 1920}},
        {{0, 0, -10}, 9.6f, {-5.4f, -9.6f, 0}, {0, 0}}, {{2, 1, -10}, 9.6f, {2, 1, 0}, {540, 960}},
        {{0, 0, -10}, 4.8f, {1, 1, 0}, {740, 1160}},
    };
    for (const Case& c : cases) {
        CameraView view{c.cameraPosition, c.size};
        Vector2 screen = view.WorldToScreenPoint(c.world);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3);
        // Starts from the expected screen point, not the computed one, so errors in the two
        // directions cannot cancel out.
        Vector3 back = view.ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
        EXPECT_FLOAT_EQ(back.z, c.cameraPosition.z); // depth 0 is the camera's plane
    }
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::MainView().position, (Vector3{0, 0, CameraView::DefaultDepth}));

    Camera* first = MakeCamera("First", "Untagged", {1, 0, -10});
    Camera* tagged = MakeCamera("Tagged", Camera::MainCameraTag, {2, 0, -10});
    EXPECT_EQ(Camera::main(), tagged);
    EXPECT_FLOAT_EQ(Camera::MainView().position.x, 2);

    // Still tagged, but a disabled camera does not count, so the untagged one takes over.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    // The main camera is kept between calls; every change of what is live is seen.
    first->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), first);
    Camera* later = MakeCamera("Later", Camera::MainCameraTag, {3, 0, -10});
    EXPECT_EQ(Camera::main(), later);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::main(), tagged) << "the first tagged one, in the order they were made";
    // The step lets the destroy take effect before the next lookup.
    Destroy(&tagged->gameObject());
    driver.Step();
    EXPECT_EQ(Camera::main(), later);
    later->gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), first) << "the kept camera lost its tag";
}

} // namespace
