// The reference screen drawn straight at other output sizes: scaled to fit, centred
// between black bars, every picture where the reference space puts it.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Builds one scene that the tests draw at several sizes: a green camera background, a red world
// sprite, and a canvas with a blue bar. World and canvas pictures are both present because they
// are placed in different ways, yet must land together at each scale.
class OutputSizeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("Sizes", [](Scene&) {});
        SceneManager::LoadSceneNow("Sizes");
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = Camera::MainCameraTag;
        cameraObject->transform().localPosition = {0, 0, -10};
        cameraObject->AddComponent<Camera>()->backgroundColor = {0, 0.5f, 0, 1};
        auto* sprite = tomato = GameObject::Create("Tomato");
        // With the origin at the screen's centre (540, 960) and 100 reference pixels to a unit,
        // this puts the centre at (640, 1160). The size below then covers x 590 to 690 and y 1135
        // to 1185, so the test's point at x 570 lies just outside.
        sprite->transform().localPosition = {1, 2, 0};
        auto* renderer = sprite->AddComponent<SpriteRenderer>();
        renderer->color = {1, 0, 0, 1};
        renderer->size = {1, 0.5f};
        renderer->sortingLayerName = SortingLayer::OnTable;
        canvas = GameObject::Create("Canvas");
        auto* rt = canvas->AddComponent<RectTransform>();
        // Anchors at opposite corners with no size delta stretch the canvas over its whole parent
        // area.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        canvas->AddComponent<Canvas>();
        Box("Bar", {100, 1500, 400, 100}, {0, 0, 1, 1});
    }
    // Anchors and pivot all sit at the lower left, so the rectangle is given directly in reference
    // coordinates with y pointing up. The canvas must exist before the call, as it becomes the
    // parent.
    Image* Box(const char* name, Rect box, Color color) {
        GameObject* go = GameObject::Create(name, canvas);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {box.x, box.y};
        rt->sizeDelta = {box.width, box.height};
        auto* image = go->AddComponent<Image>();
        image->color = color;
        return image;
    }
    static void ExpectColor(Color actual, Color expected, const std::string& where) {
        // Allows three of 255 levels for rounding, with half a level to spare for float error.
        // Alpha is not compared.
        const float tolerance = 3.5f / 255.0f;
        EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    }
    // Reads a pixel in output coordinates, counted from the top left, and so reaches the black
    // bars that lie outside the reference screen PixelAt addresses. The surface must have four
    // bytes a pixel, and the point must lie within it, as no bounds are checked.
    static Color Raw(const sdl::OffscreenRenderer& offscreen, int x, int y) {
        SDL_Surface* s = offscreen.surface();
        // The pitch counts bytes, so the row is found on a byte pointer before the cast to whole
        // pixels.
        Uint32 pixel = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
        return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
    }

    GameObject* canvas = nullptr;
    // Kept so that a test can hide the world sprite.
    GameObject* tomato = nullptr;
};

TEST_F(OutputSizeTest, EverySizeShowsTheSameScreenScaledToFit) {
    struct Case {
        int width, height;
        float scale;
        int barLeft, barTop;  // the black bars' widths
    };
    // The scale is the smaller of width / 1080 and height / 1920. For 800x800 that is 800 / 1920,
    // so the screen is 450 wide and (800 - 450) / 2 = 175 is left on each side. For 540x1200 it is
    // 0.5, so the screen is 960 high with 120 above and below.
    const Case cases[] = {
        {1080, 1920, 1, 0, 0},
        {540, 960, 0.5f, 0, 0},
        {800, 800, 800.0f / 1920, 175, 0},   // a square window: bars left and right
        {540, 1200, 0.5f, 0, 120},           // a tall one: bars above and below
    };
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 0.5f, 0, 1}, black{0, 0, 0, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        sdl::OffscreenRenderer offscreen(c.width, c.height);
        ASSERT_TRUE(offscreen.isReady());
        offscreen.Draw();
        EXPECT_EQ(offscreen.surface()->w, c.width);
        EXPECT_FLOAT_EQ(offscreen.frame().scale(), c.scale);
        // The points stay in reference coordinates for each size, since PixelAt maps them through
        // the frame's scale and bars.
        ExpectColor(offscreen.PixelAt({640, 1160}), red, "the sprite's centre");
        ExpectColor(offscreen.PixelAt({570, 1160}), green, "left of the sprite");
        ExpectColor(offscreen.PixelAt({300, 1550}), blue, "the bar");
        ExpectColor(offscreen.PixelAt({300, 1640}), green, "above the bar");
        ExpectColor(offscreen.PixelAt({20, 20}), green, "the screen's lower left corner");
        ExpectColor(offscreen.PixelAt({1060, 1900}), green, "the screen's upper right corner");
        if (c.barLeft > 0) {
            ExpectColor(Raw(offscreen, c.barLeft / 2, c.height / 2), black, "the left bar");
            // Mirrors the left point: for 800x800 the samples are at x 87 and 712, and the right
            // bar begins at 625.
            ExpectColor(Raw(offscreen, c.width - 1 - c.barLeft / 2, c.height / 2), black, "the right bar");
        }
        if (c.barTop > 0) {
            ExpectColor(Raw(offscreen, c.width / 2, c.barTop / 2), black, "the top bar");
            ExpectColor(Raw(offscreen, c.width / 2, c.height - 1 - c.barTop / 2), black, "the bottom bar");
        }
    }
}

TEST_F(OutputSizeTest, HalfClearOverlaysBlendAndStayInsideTheScreen) {
    // An overlay larger than the screen, as popups stretch theirs.
    Box("Overlay", {-200, -200, 1480, 2320}, {0, 0, 0, 0.5f});
    // Black at half alpha halves what lies under it: green 0.5 becomes 0.25 and blue 1 becomes
    // 0.5. Blended a second time, the green would fall to 0.125, far outside the tolerance.
    const Color dimmedGreen{0, 0.25f, 0, 1}, dimmedBlue{0, 0, 0.5f, 1}, black{0, 0, 0, 1};
    for (auto size : {std::pair{1080, 1920}, std::pair{800, 800}}) {
        SCOPED_TRACE(size.first);
        sdl::OffscreenRenderer offscreen(size.first, size.second);
        offscreen.Draw();
        offscreen.Draw();  // a second frame over the first: nothing is blended twice
        ExpectColor(offscreen.PixelAt({20, 20}), dimmedGreen, "the background under it");
        ExpectColor(offscreen.PixelAt({300, 1550}), dimmedBlue, "the bar under it");
        if (size.first == 800) {
            ExpectColor(Raw(offscreen, 10, 400), black, "the bar outside the screen stays black");
        }
    }
}

TEST_F(OutputSizeTest, AnOpaqueFullScreenBackgroundReplacesTheClear) {
    // The camera's green is never seen under a background covering the screen.
    ASSERT_NE(tomato, nullptr);
    tomato->SetActive(false);  // with a world picture the clear stays
    Image* background = Box("Background", {0, 0, 1080, 1920}, {0.9f, 0.8f, 0.6f, 1});
    // The fixture made the blue bar first, so the background has to move to the front of the
    // sibling order to be drawn beneath it.
    background->gameObject().SetSiblingIndex(0);
    sdl::OffscreenRenderer offscreen(540, 960);
    offscreen.Draw();
    ExpectColor(offscreen.PixelAt({20, 20}), {0.9f, 0.8f, 0.6f, 1}, "the background");
    ExpectColor(offscreen.PixelAt({300, 1550}), {0, 0, 1, 1}, "the bar above it");
    // Made half-clear, the background shows the camera's colour through it.
    background->color.a = 0.5f;
    offscreen.Draw();
    ExpectColor(offscreen.PixelAt({20, 20}), {0.45f, 0.65f, 0.3f, 1}, "the clear under a half-clear background");
}

} // namespace
