// A downloaded picture drawn offscreen: it shows in place of the image, the right way up.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "shell/ProjectExtensions.h"
#include "tests/shell/ImageAssetPictures.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/HttpStub.h"

using namespace engine;

namespace {

// Checks that a picture fetched over HTTP ends up on both an Image and a RawImage with its top at
// the top. The test serves a two-coloured PNG from a local stub, builds a small canvas by hand,
// asks ProjectExtensions to fill both components and steps the engine until both callbacks have
// run. It then draws offscreen and compares chosen pixels with the colours it put into the PNG.
class ImageAssetScreensTest : public testsupport::EngineTest {};

TEST_F(ImageAssetScreensTest, ADownloadedPictureIsDrawn) {
    // Top half red, bottom half blue.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // A pixel is packed as red, green, blue, alpha from the high byte down: 0xE02020FF is
            // E0, 20, 20 with full alpha. Rows 0 to 7 are the top half.
            pixels.push_back(y < 8 ? 0xE02020FFu : 0x2040E0FFu);
        }
    }
    testsupport::HttpStub stub;
    stub.Set("/dish.png", {200, imagetest::Png(16, 16, pixels)});

    // The scene's builder is empty; the test makes the objects itself after loading it.
    SceneManager::RegisterScene("ImageAssetScreen", [](Scene&) {});
    SceneManager::LoadSceneNow("ImageAssetScreen");
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* back = GameObject::Create("Back", canvas);
    auto* backRect = back->AddComponent<RectTransform>();
    // A white sheet the size of the screen, so a point outside both pictures has a known colour.
    backRect->sizeDelta = {1080, 1920};
    back->AddComponent<Image>()->color = Color{1, 1, 1, 1};
    auto* dish = GameObject::Create("Dish", canvas);
    // Centred on the screen at (540, 960), the image covers y from 760 to 1160.
    dish->AddComponent<RectTransform>()->sizeDelta = {400, 400};
    auto* image = dish->AddComponent<Image>();
    auto* plate = GameObject::Create("Plate", canvas);
    auto* plateRect = plate->AddComponent<RectTransform>();
    plateRect->sizeDelta = {200, 100};
    // Screen y grows upwards, so the plate's centre is at 960 - 500 = 460 and it covers y from 410
    // to 510.
    plateRect->anchoredPosition = {0, -500};
    auto* raw = plate->AddComponent<RawImage>();

    int completed = 0;
    ProjectExtensions::SetSprite(image, stub.Url("/dish.png"), [&] { ++completed; });
    ProjectExtensions::SetSprite(raw, stub.Url("/dish.png"), [&] { ++completed; });
    // The download takes real time, not simulated time, so the limit is on the wall clock and the
    // loop sleeps a little between steps.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (completed < 2 && std::chrono::steady_clock::now() < until) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(completed, 2);
    driver.Step();

    sdl::OffscreenRenderer offscreen;
    ASSERT_TRUE(offscreen.isReady());
    offscreen.Draw();
    std::filesystem::create_directories(PELMORA_TEST_OUTPUT_DIR);
    offscreen.SavePng(std::string(PELMORA_TEST_OUTPUT_DIR) + "/image-downloaded.png");
    struct Probe {
        Vector2 point;
        Color expected;
    };
    const Color red{0xE0 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f, 1};
    const Color blue{0x20 / 255.0f, 0x40 / 255.0f, 0xE0 / 255.0f, 1};
    // Points 100 above and below the image's centre, and 25 above and below the plate's, fall in
    // opposite halves. The point at y 1260 is 100 above the image's top edge.
    const Probe probes[] = {
        {{540, 960 + 100}, red},  {{540, 960 - 100}, blue},         // the image, top up
        {{540, 460 + 25}, red},   {{540, 460 - 25}, blue},          // the raw image
        {{540, 960 + 300}, Color{1, 1, 1, 1}},                      // the page around it
    };
    for (const auto& probe : probes) {
        Color c = offscreen.PixelAt(probe.point);
        // The tolerance allows for small rounding in drawing but not for a flipped picture: red
        // and blue differ by (224 - 32) / 255, about 0.75, in the red channel.
        EXPECT_NEAR(c.r, probe.expected.r, 0.05f) << probe.point.x << "," << probe.point.y;
        EXPECT_NEAR(c.g, probe.expected.g, 0.05f) << probe.point.x << "," << probe.point.y;
        EXPECT_NEAR(c.b, probe.expected.b, 0.05f) << probe.point.x << "," << probe.point.y;
    }
}

} // namespace
