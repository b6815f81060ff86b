/*
 * Registers textures by name while the program runs and checks that they reach the screen, then
 * checks which byte strings the texture store refuses to decode. Image, RawImage and
 * SpriteRenderer hold only a name, and the offscreen renderer finds the picture behind it when it
 * draws. Registering another picture under that name must therefore change the next frame without
 * touching the components.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextureStore.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Fills the texture with opaque RGBA pixels, four bytes each, so a 4x4 picture holds 64 bytes.
std::shared_ptr<Texture> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    for (int i = 0; i < width * height; ++i) {
        texture->rgba.insert(texture->rgba.end(), {r, g, b, 255});
    }
    return texture;
}

// Holds an otherwise empty scene with a black camera background, so that a picture which fails to
// draw reads as black and not as one of the expected colours.
class RuntimeTextureTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("RuntimeTextures", [](Scene&) {});
        SceneManager::LoadSceneNow("RuntimeTextures");
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = Camera::MainCameraTag;
        cameraObject->transform().localPosition = {0, 0, -10};
        cameraObject->AddComponent<Camera>()->backgroundColor = Color::Black();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests need not check the
        // renderer again.
        ASSERT_TRUE(offscreen.isReady());
    }

    // Returns the object without a picture component, so the caller can add an Image or a RawImage
    // to the same kind of rectangle.
    static GameObject* Box(GameObject* canvas, const std::string& name, Rect box) {
        GameObject* go = GameObject::Create(name, canvas);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {box.x, box.y};
        rt->sizeDelta = {box.width, box.height};
        return go;
    }

    void ExpectColor(Vector2 at, Color expected, const std::string& where) {
        Color actual = offscreen.PixelAt(at);
        // 0.02 is about five of 255 levels.
        EXPECT_NEAR(actual.r, expected.r, 0.02f) << where;
        EXPECT_NEAR(actual.g, expected.g, 0.02f) << where;
        EXPECT_NEAR(actual.b, expected.b, 0.02f) << where;
    }

    sdl::OffscreenRenderer offscreen;
};

TEST_F(RuntimeTextureTest, NamesOfRegisteredTexturesShowThemAndANewPictureUnderANameIsDrawnAnew) {
    GameObject* canvas = GameObject::Create("Canvas");
    auto* rt = canvas->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    canvas->AddComponent<Canvas>();
    // The name is set before anything is registered under it, so the lookup cannot be a one-time
    // step at assignment.
    Box(canvas, "Image", {100, 100, 200, 200})->AddComponent<Image>()->sprite = "runtime/dish";
    Box(canvas, "Raw", {400, 100, 200, 200})->AddComponent<RawImage>()->texture = "runtime/dish";
    auto* world = GameObject::Create("World");
    world->transform().localPosition = {0, 3, 0};  // screen (540, 1260)
    world->AddComponent<SpriteRenderer>()->sprite = "runtime/dish";

    TextureStore::Register("runtime/dish", Solid(4, 4, 255, 0, 0));
    offscreen.Draw();
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // The points are the middles of the two boxes and of the world sprite: 100 + 200 / 2 = 200,
    // 400 + 200 / 2 = 500, and 960 + 3 * 100 = 1260 for the sprite's height.
    ExpectColor({200, 200}, red, "image");
    ExpectColor({500, 200}, red, "raw image");
    ExpectColor({540, 1260}, red, "sprite renderer");

    // A renderer that kept its uploaded copy by name alone would still show red after this.
    TextureStore::Register("runtime/dish", Solid(4, 4, 0, 0, 255));
    offscreen.Draw();
    ExpectColor({200, 200}, blue, "image after the new picture");
    ExpectColor({500, 200}, blue, "raw image after the new picture");
    ExpectColor({540, 1260}, blue, "sprite renderer after the new picture");
}

TEST_F(RuntimeTextureTest, OnlyWholePicturesOfBoundedSizeDecode) {
    std::string error;
    EXPECT_EQ(TextureStore::Decode("", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(TextureStore::Decode("<html>not a picture</html>", &error), nullptr);
    // A PNG header that claims a picture past the bound is refused before its pixels are read.
    std::string header = "\x89PNG\r\n\x1a\n";
    // The explicit lengths keep the zero bytes, since a plain literal would end at the first of
    // them and this one would add nothing.
    header += std::string("\0\0\0\x0dIHDR", 8);
    header += std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x06\x00\x00\x00", 13);
    header += std::string(4, '\0');
    // Cleared so that the text compared below can only come from this call.
    error.clear();
    EXPECT_EQ(TextureStore::Decode(header, &error), nullptr);
    EXPECT_EQ(error, "picture too large");
}

} // namespace
