/*
 * Small scenes are built from real engine objects, drawn without a window and judged by the colour
 * of single pixels. The fixture gives each of its tests a loaded scene, a main camera on black and
 * an OffscreenRenderer; its helpers add sprites, canvases and images. Draw renders the scene as it
 * stands and At reads the result, so a change shows only after another Draw. Screen points are
 * pixels on a 1080 by 1920 screen, counted from the lower left with y upwards. Two tests skip the
 * scene and call SpriteLibrary directly to check which picture sizes it paints.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextureStore.h"
#include "engine/Text.h"
#include "engine/WorldText.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SpriteLibrary.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Full primaries lie a whole channel apart, so taking one for another can't slip through the
// tolerance of ExpectColor.
constexpr Color Red{1, 0, 0, 1};
constexpr Color Green{0, 1, 0, 1};
constexpr Color Blue{0, 0, 1, 1};

// The renderer is a member, so it lives as long as one test: what it keeps between frames is
// carried from Draw to Draw but not into the next test.
class FrameRendererTest : public testsupport::EngineTest {
protected:
    // The base set-up comes first, and the scene is loaded before the camera is created so that
    // the camera has a scene to live in. The black background is what the tests expect wherever
    // nothing is drawn. A renderer that isn't ready fails the ASSERT, and the test body doesn't
    // run.
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("Drawing", [](Scene&) {});
        SceneManager::LoadSceneNow("Drawing");
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = Camera::MainCameraTag;
        cameraObject->transform().localPosition = {0, 0, -10};
        camera = cameraObject->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
        ASSERT_TRUE(offscreen.isReady());
    }

    // position is local, so with a parent it counts from that parent. Size and picture keep their
    // defaults; a caller that needs others sets them through the returned pointer. Without a
    // picture name the sprite shows as a plain area of its colour.
    static SpriteRenderer* Sprite(const std::string& name, Vector3 position, Color color, const char* layer,
                                  int order = 0, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().localPosition = position;
        auto* sprite = go->AddComponent<SpriteRenderer>();
        sprite->color = color;
        sprite->sortingLayerName = layer;
        sprite->sortingOrder = order;
        return sprite;
    }

    // Anchors from 0 to 1 with no extra size stretch the canvas over the whole screen, so boxes
    // measured from its lower left corner are plain screen pixels.
    static GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

    // Anchors and pivot all sit at the lower left, so box is the distance from the parent's lower
    // left corner plus a size. {100, 1500, 400, 100} under a full-screen canvas covers x 100 to
    // 500 and y 1500 to 1600.
    static Image* MakeImage(GameObject* parent, const std::string& name, Rect box, Color color) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {box.x, box.y};
        rt->sizeDelta = {box.width, box.height};
        auto* image = go->AddComponent<Image>();
        image->color = color;
        return image;
    }

    // Allows a difference of two 8-bit steps per channel, enough for rounding in blending. Alpha
    // is not compared.
    static void ExpectColor(Color actual, Color expected, const std::string& where) {
        const float tolerance = 2.5f / 255.0f;
        EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    }

    // Reads the frame drawn last, so a test has to call Draw after its changes before it looks.
    Color At(Vector2 p) { return offscreen.PixelAt(p); }

    Camera* camera = nullptr;
    sdl::OffscreenRenderer offscreen;
};

TEST_F(FrameRendererTest, ASpriteIsDrawnInItsColourAtItsPlace) {
    // One world unit is 100 pixels; the world origin is the screen centre (540, 960).
    auto* sprite = Sprite("Tomato", {1, 2, 0}, Red, SortingLayer::OnTable);
    // Centred on (640, 1160), this size covers x 590 to 690 and y 1135 to 1185. The second point
    // below is five pixels inside the corner, the third ten pixels outside the left edge.
    sprite->size = {1, 0.5f};
    offscreen.Draw();

    ExpectColor(At({640, 1160}), Red, "centre");
    ExpectColor(At({595, 1140}), Red, "inside the lower left corner");
    ExpectColor(At({580, 1160}), Color::Black(), "left of it");
    ExpectColor(At({640, 1220}), Color::Black(), "above it");

    // The camera now shares the sprite's x and y, which brings the sprite to the screen centre.
    // Only x and y change; z stays at -10.
    camera->gameObject().transform().localPosition = {1, 2, -10};
    offscreen.Draw();
    ExpectColor(At({540, 960}), Red, "centre after the camera moved onto it");
}

TEST_F(FrameRendererTest, WorldSpritesStackByLayerOrderAndGroup) {
    // Made front to back, so hierarchy order alone would get every case wrong.
    Sprite("Carried", {0, 0, 0}, Red, SortingLayer::OnAir, -10);
    // The three sizes leave a ring of each colour to look at. Green reaches 100 pixels from the
    // centre and blue 150, so 80 to the right is past the red sprite but on green, and 130 is past
    // green but on blue.
    Sprite("OnTableHigh", {0, 0, 0}, Green, SortingLayer::OnTable, 5)->size = {2, 2};
    Sprite("OnTableLow", {0, 0, 0}, Blue, SortingLayer::OnTable, 1)->size = {3, 3};
    offscreen.Draw();
    ExpectColor(At({540, 960}), Red, "the later layer wins over order");
    ExpectColor(At({540 + 80, 960}), Green, "the higher order wins within a layer");
    ExpectColor(At({540 + 130, 960}), Blue, "the lowest only where nothing covers it");

    // A group lifts all its renderers together, whatever their own layers.
    GameObject* customer = GameObject::Create("Customer");
    customer->transform().localPosition = {3, 0, 0};
    // Body alone is on the Default layer and would lie behind Tray. Inside the group it is sorted
    // by CustomerStill, which beats Tray's CustomerMoving in spite of Tray's order of 50. Body's
    // zero offset from Customer and Tray's x of 3 put both at screen x 840.
    auto* group = customer->AddComponent<SortingGroup>();
    group->sortingLayerName = SortingLayer::CustomerStill;
    Sprite("Body", {0, 0, 0}, Green, SortingLayer::Default, 0, customer)->size = {1, 1};
    Sprite("Tray", {3, 0, 0}, Blue, SortingLayer::CustomerMoving, 50)->size = {1, 1};
    offscreen.Draw();
    ExpectColor(At({840, 960}), Green, "the group's layer counts, not the body's");
    group->sortingLayerName = SortingLayer::Default;
    offscreen.Draw();
    ExpectColor(At({840, 960}), Blue, "the group moved behind the tray");
}

// The world's renderers are found again only when the scenes' structure changes: each kind
// of change shows in the next frame.
TEST_F(FrameRendererTest, TheWorldsDrawOrderFollowsEveryChangeOfTheHierarchy) {
    // Both sprites share layer and order, so only their place in the hierarchy decides which is on
    // top. That makes each structural change below visible in the one pixel at the centre.
    auto* low = Sprite("Low", {0, 0, 0}, Blue, SortingLayer::OnTable);
    auto* high = Sprite("High", {0, 0, 0}, Green, SortingLayer::OnTable);
    offscreen.Draw();
    ExpectColor(At({540, 960}), Green, "the later in the hierarchy on top");
    high->gameObject().SetAsFirstSibling();
    offscreen.Draw();
    ExpectColor(At({540, 960}), Blue, "moved first");
    low->gameObject().SetActive(false);
    offscreen.Draw();
    ExpectColor(At({540, 960}), Green, "the top one hidden");
    // This switches off the component, whereas the step before switched off the whole object. Both
    // must take a sprite out of the picture.
    high->SetEnabled(false);
    offscreen.Draw();
    ExpectColor(At({540, 960}), Color::Black(), "both gone");
    GameObject* holder = GameObject::Create("Holder");
    auto* added = Sprite("Added", {0, 0, 0}, Red, SortingLayer::OnTable, 0, holder);
    offscreen.Draw();
    ExpectColor(At({540, 960}), Red, "a new one");
    // Showing Low again and giving it a new parent happen between two frames, so one Draw has to
    // pick up both. As the newest child it comes after Added and covers it.
    low->gameObject().SetActive(true);
    low->gameObject().SetParent(holder);
    offscreen.Draw();
    ExpectColor(At({540, 960}), Blue, "moved under the holder, after the new one");
    // Without the group, Low and Added on OnTable would cover anything on Default. The group pulls
    // both down to Default with its own order, and Outside wins there with order 1.
    auto* group = holder->AddComponent<SortingGroup>();
    group->sortingLayerName = SortingLayer::Default;
    Sprite("Outside", {0, 0, 0}, Green, SortingLayer::Default, 1);
    offscreen.Draw();
    ExpectColor(At({540, 960}), Green, "the holder's new group sorts it below");
    Destroy(&added->gameObject());
    Destroy(holder);
    // Runs a frame between the Destroy calls and the Draw, so the next picture must come from a
    // list without the two objects. Added is a child of Holder, so both calls concern it.
    driver.Step();
    offscreen.Draw();
    ExpectColor(At({540, 960}), Green, "the destroyed ones are not drawn");
}

// A world that starts with an opaque picture over the whole screen needs no clearing under
// it; one that leaves any of the screen open does.
TEST_F(FrameRendererTest, TheScreenIsClearedUnlessTheWorldsFirstPictureCoversIt) {
    auto wall = std::make_shared<Texture>();
    wall->width = wall->height = 4;
    for (int i = 0; i < 16; ++i) {
        // Sixteen pixels of four bytes fill the 4 by 4 texture. Alpha 255 throughout matters: only
        // an opaque picture can stand in for clearing the screen.
        wall->rgba.insert(wall->rgba.end(), {200, 100, 50, 255});
    }
    // The sprite below finds the texture by this name, so it has to be registered before the first
    // Draw.
    TextureStore::Register("runtime/wall", wall);
    camera->backgroundColor = Blue;
    auto* room = Sprite("Room", {0, 0, 0}, Color::White(), SortingLayer::Default, -100);
    room->sprite = "runtime/wall";
    // At 100 pixels a unit this is exactly 1080 by 1920, so the centred wall leaves no pixel open.
    // Its order of -100 makes it the first picture drawn.
    room->size = {10.8f, 19.2f};
    Sprite("Dish", {0, 0, 0}, Red, SortingLayer::OnTable);
    const Color wallColour{200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1};
    offscreen.Draw();
    ExpectColor(At({20, 20}), wallColour, "the wall over all of it");
    ExpectColor(At({540, 960}), Red, "the dish on the wall");
    // Half a unit moves the wall 50 pixels to the right and opens the columns left of x 50.
    // Without clearing, the point at x 20 would still show the wall from the frame before.
    room->gameObject().transform().localPosition = {0.5f, 0, 0};
    offscreen.Draw();
    ExpectColor(At({20, 20}), Blue, "the strip the wall leaves open is cleared");
    ExpectColor(At({540, 960}), Red, "the dish on the wall");
}

TEST_F(FrameRendererTest, FillAmountCutsSpritesAndImages) {
    auto* bar = Sprite("PatienceBar", {0, 0, 0}, Green, SortingLayer::OnTable);
    bar->size = {2, 0.5f};
    // A sprite takes its fill from its material, an image from its own field. The bar spans x 440
    // to 640, so a quarter ends at 490, between the two points tested.
    bar->material().SetFloat(Material::FillAmount, 0.25f);
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* income = MakeImage(canvas, "IncomeBar", {100, 1500, 400, 100}, Blue);
    income->type = Image::Type::Filled;
    income->fillMethod = Image::FillMethod::Horizontal;
    // The image spans x 100 to 500 and half of it ends at 300; the points at 290 and 310 lie close
    // on either side.
    income->fillAmount = 0.5f;
    Image* hand = MakeImage(canvas, "Timer", {600, 1500, 200, 200}, Red);
    hand->type = Image::Type::Filled;
    hand->fillMethod = Image::FillMethod::Radial360;
    hand->fillOrigin = 2; // from the top, clockwise
    // The timer's centre is (700, 1600). A quarter turn clockwise from the top sweeps the upper
    // right, so the points 50 pixels off the centre in the other quarters must stay black.
    hand->fillAmount = 0.25f;
    offscreen.Draw();

    ExpectColor(At({445, 960}), Green, "the bar's left quarter");
    ExpectColor(At({500, 960}), Color::Black(), "the bar beyond its fill");
    ExpectColor(At({290, 1550}), Blue, "the image's left half");
    ExpectColor(At({310, 1550}), Color::Black(), "the image's right half");
    ExpectColor(At({750, 1650}), Red, "the radial fill's upper right quarter");
    ExpectColor(At({650, 1650}), Color::Black(), "its upper left quarter");
    ExpectColor(At({750, 1550}), Color::Black(), "its lower right quarter");
}

TEST_F(FrameRendererTest, OverlayAndCanvasGroupAlphaBlend) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    MakeImage(canvas, "Background", {0, 0, 1080, 1920}, Color::White());
    // Covers only the lower half of the screen. White under half-clear black gives 1 * 0.5 + 0 *
    // 0.5 = 0.5 in each channel, while the point at y 1600 stays white.
    MakeImage(canvas, "Overlay", {0, 0, 1080, 960}, Color{0, 0, 0, 0.5f});
    GameObject* panel = GameObject::Create("Panel", canvas);
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->anchorMin = {0, 0};
    panelRect->anchorMax = {1, 1};
    panelRect->sizeDelta = {0, 0};
    auto* group = panel->AddComponent<CanvasGroup>();
    // The group sits on the panel, not on the image, so the value has to reach the image from its
    // parent. Red at half strength over white keeps red at 1 and leaves 0.5 of green and blue.
    group->alpha = 0.5f;
    MakeImage(panel, "Fading", {0, 1000, 1080, 400}, Red);
    offscreen.Draw();

    ExpectColor(At({540, 500}), Color{0.5f, 0.5f, 0.5f, 1}, "white under a half-clear black overlay");
    ExpectColor(At({540, 1200}), Color{1, 0.5f, 0.5f, 1}, "red at half alpha over white");
    ExpectColor(At({540, 1600}), Color::White(), "untouched background");

    group->alpha = 0;
    offscreen.Draw();
    ExpectColor(At({540, 1200}), Color::White(), "a clear group hides its images");
}

TEST_F(FrameRendererTest, APopupCanvasWithAHigherOrderIsDrawnAbove) {
    // The popup comes first in the hierarchy; only its sorting order puts it on top.
    GameObject* popup = MakeCanvas("Popup", 10);
    MakeImage(popup, "PopupPanel", {200, 600, 400, 400}, Blue);
    GameObject* menu = MakeCanvas("Menu", 0);
    MakeImage(menu, "MenuPanel", {0, 0, 1080, 1920}, Green);
    // Dialog shares order 10 with Popup, and the two overlap from x 500 to 600 and y 900 to 1000.
    // The point (550, 950) lies in that overlap and shows how the tie is settled.
    GameObject* dialog = MakeCanvas("Dialog", 10);
    MakeImage(dialog, "DialogPanel", {500, 900, 200, 200}, Red);
    offscreen.Draw();

    ExpectColor(At({300, 700}), Blue, "the popup over the menu");
    ExpectColor(At({550, 950}), Red, "of two equal orders the later is on top");
    ExpectColor(At({900, 300}), Green, "the menu elsewhere");

    // The order changes after a frame has been drawn, so canvases can't be sorted once and left
    // that way.
    popup->GetComponent<Canvas>()->sortingOrder = -1;
    offscreen.Draw();
    ExpectColor(At({300, 700}), Green, "sent behind the menu");
}

TEST_F(FrameRendererTest, UiIsDrawnOverTheWorldAndMasksClip) {
    // Covers x 340 to 740 and y 760 to 1160, so it lies under both points tested. Even the OnAir
    // layer, which wins among sprites in an earlier test, stays below the canvas.
    Sprite("Stove", {0, 0, 0}, Red, SortingLayer::OnAir)->size = {4, 4};
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* viewport = GameObject::Create("Viewport", canvas);
    auto* viewRect = viewport->AddComponent<RectTransform>();
    viewRect->anchorMin = viewRect->anchorMax = {0, 0};
    viewRect->pivot = {0, 0};
    viewRect->anchoredPosition = {440, 860};
    viewRect->sizeDelta = {100, 200};
    viewport->AddComponent<RectMask2D>();
    // Twice as wide as its viewport: the content would reach x 640, but the mask ends at 540. The
    // point at 490 is inside, the one at 590 is cut off.
    MakeImage(viewport, "Content", {0, 0, 200, 200}, Blue);
    offscreen.Draw();

    ExpectColor(At({490, 960}), Blue, "the image inside the mask over the sprite");
    ExpectColor(At({590, 960}), Red, "clipped: the sprite shows");
}

TEST_F(FrameRendererTest, PicturesComeFromTheManifestUnknownNamesAreNeutralAndPngsReplaceThem) {
    // A manifest picture: a colour emoji, so some pixel is strongly coloured.
    auto* coin = Sprite("Coin", {0, 0, 0}, Color::White(), SortingLayer::OnTable);
    // The sprite's white colour leaves the picture's own colours as they are, so the colour found
    // below comes from the picture.
    coin->sprite = "CoinIcon";
    coin->size = {2, 2};
    // A name without a picture: a plain grey shape, never its name written on it.
    auto* unknown = Sprite("Unknown", {-2, 0, 0}, Color::White(), SortingLayer::OnTable);
    unknown->sprite = "NoSuchPicture";
    unknown->size = {2, 2};
    offscreen.Draw();
    // The second frame is there for the log check further down: a message written on each Draw
    // would show up twice.
    offscreen.Draw();
    float strongest = 0;
    // Samples a grid inside the coin's area instead of one pixel, since where the strong colours
    // lie depends on the picture. The gap between the largest and smallest channel is zero for any
    // grey and grows with the colour.
    for (float x = 450; x <= 630; x += 6) {
        for (float y = 870; y <= 1050; y += 6) {
            Color c = At({x, y});
            strongest = std::max(strongest, std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}));
        }
    }
    EXPECT_GT(strongest, 0.4f) << "the coin emoji's colours";
    // The unknown sprite is centred at x 340. Nearly equal channels mean grey, and the row scanned
    // next must match this pixel throughout, as letters would change the brightness along it.
    Color middle = At({340, 960});
    EXPECT_NEAR(middle.r, 0.82f, 0.05f);
    EXPECT_NEAR(middle.g, middle.r, 0.02f);
    EXPECT_NEAR(middle.b, middle.r, 0.02f);
    for (int x = 280; x <= 400; x += 4) {
        Color c = At({static_cast<float>(x), 960});
        EXPECT_LT(std::fabs(c.r - middle.r) + std::fabs(c.g - middle.g) + std::fabs(c.b - middle.b), 0.05f)
            << "nothing is written on the neutral shape, x " << x;
    }
    int reported = 0;
    for (const auto& line : LogTexts()) {
        reported += line.find("No picture for sprite NoSuchPicture") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reported, 1) << "logged once, not once a frame";

    // A PNG of a manifest name replaces its picture.
    auto assets = dataDir / "assets";
    // The file lies in a sprites folder under the assets path and carries the sprite's name. It is
    // written before the path is switched and before this test draws a sprite with that picture.
    std::filesystem::create_directories(assets / "sprites");
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(png, (assets / "sprites" / "Tomato.png").c_str()), 0);
    SDL_FreeSurface(png);
    const std::string packagedAssets = Application::assetsPath();
    Application::SetAssetsPath(assets.string());
    auto* tomato = Sprite("Tomato", {2, 0, 0}, Color::White(), SortingLayer::OnTable);
    tomato->sprite = "Tomato";
    tomato->size = {2, 2};
    offscreen.Draw();
    ExpectColor(At({740, 960}), Color{10 / 255.0f, 200 / 255.0f, 30 / 255.0f, 1}, "the PNG's colour");
    // Names with directory parts give an empty path, so a sprite name can only pick a file inside
    // the sprites folder.
    EXPECT_TRUE(sdl::SpriteLibrary::PngPath("../Tomato").empty());
    EXPECT_TRUE(sdl::SpriteLibrary::PngPath("/etc/passwd").empty());
    Application::SetAssetsPath(packagedAssets); // the later tests draw the packaged pictures
}

TEST_F(FrameRendererTest, KitPanelsKeepRoundCornersAndButtonsGreyWhenTheyCannotBeUsed) {
    // The mean of the three channels, enough to tell a light fill from a darker border whatever
    // their tint.
    auto brightness = [](Color c) { return (c.r + c.g + c.b) / 3; };
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* panel = MakeImage(canvas, "Panel", {100, 1000, 880, 600}, Color::White());
    panel->sprite = "PopupPanel";
    Image* face = MakeImage(canvas, "Button", {200, 300, 400, 150}, Color::White());
    face->sprite = "Button";
    auto* button = face->gameObject().AddComponent<Button>();
    // Links the button to the image it recolours. Without this link the interactable switch below
    // would have no picture to act on.
    button->targetGraphic = face;
    Image* tinted = MakeImage(canvas, "Tinted", {700, 300, 300, 150}, Color{0.2f, 0.9f, 0.3f, 1});
    tinted->sprite = "PopupPanel";
    // The first frame draws the panels in nine pieces, the next ones from pictures of their
    // own size with the tint painted in: both look the same.
    for (int frame = 0; frame < 3; ++frame) {
        // Adds the frame's number to a failure, which tells whether the first, nine-piece drawing
        // or a later one is wrong.
        SCOPED_TRACE(frame);
        offscreen.Draw();
        Color fill = At({540, 1300});
        EXPECT_GT(brightness(fill), 0.85f) << "the panel's light fill";
        // The panel's upper left corner is at (100, 1600), so this point is two pixels in from
        // both edges. It stays black only if the corner is rounded.
        ExpectColor(At({102, 1598}), Color::Black(), "the rounded corner leaves the background");
        EXPECT_LT(brightness(At({103, 1300})), brightness(fill) - 0.2f) << "the border";
        ExpectColor(At({540, 900}), Color::Black(), "nothing outside the panel");
        Color usable = At({400, 410});
        EXPECT_GT(usable.r - usable.b, 0.4f) << "the orange face";
        Color green = At({850, 375});
        EXPECT_GT(green.g - green.r, 0.5f) << "the tinted panel's fill";
        ExpectColor(At({702, 448}), Color::Black(), "the tinted panel's rounded corner");
    }

    // Red and blue were more than 0.4 apart on the usable orange face and must now nearly meet,
    // which is what grey means here.
    button->interactable = false;
    offscreen.Draw();
    Color greyed = At({400, 410});
    EXPECT_LT(std::fabs(greyed.r - greyed.b), 0.08f) << "grey when it cannot be used";
    // The same panel at another size is the same nine-slice picture: corners keep their size.
    panel->rectTransform()->sizeDelta = {300, 200};
    // The panel now covers x 100 to 400 and y 1000 to 1200, so the same two pixels in from the
    // corner give (102, 1198). A corner scaled down with the panel could cover that point.
    offscreen.Draw();
    ExpectColor(At({102, 1198}), Color::Black(), "the small panel's corner");
    EXPECT_GT(brightness(At({250, 1100})), 0.85f) << "the small panel's fill";
}

TEST(SpriteLibrarySizeStep, PaintsAFewSizesCoveringWhatIsShown) {
    // A picture growing in a tween paints one texture per step, never one per frame; each
    // step is at least the size shown (drawn shrunk, so it stays sharp), at most 12% more.
    int previous = 0;
    int steps = 0;
    // Half-pixel steps are exact in a float and ask for 2199 sizes in a row, so the steps are
    // checked between whole pixels too.
    for (float shown = 1; shown <= 1100; shown += 0.5f) {
        int painted = sdl::SpriteLibrary::SizeStep(shown);
        EXPECT_GE(static_cast<float>(painted), shown);
        // Twelve per cent of a tiny size is less than a pixel, so small boxes get a fixed
        // allowance of four pixels instead. A shown size of 1 may be painted at up to 5, one of
        // 1000 at up to 1131.
        EXPECT_LE(static_cast<float>(painted), std::max(shown * 1.13f + 1, shown + 4)) << shown;
        EXPECT_GE(painted, previous);
        // Sizes never go down, as the check above demands, so counting changes counts the distinct
        // sizes.
        steps += painted != previous ? 1 : 0;
        previous = painted;
    }
    EXPECT_LT(steps, 50);
    // Degenerate boxes stay bounded.
    EXPECT_EQ(sdl::SpriteLibrary::SizeStep(0), 4);
    EXPECT_EQ(sdl::SpriteLibrary::SizeStep(-5), 4);
    EXPECT_EQ(sdl::SpriteLibrary::SizeStep(std::nanf("")), 4);
    // This value doesn't fit an int, so the limit has to apply before the conversion.
    EXPECT_LE(sdl::SpriteLibrary::SizeStep(1e30f), 2048);
}

TEST(SpriteLibraryExactSize, AStillBoxGetsItsOwnSizeAndAGrowingOneOnlyAFewSteps) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    // A software renderer draws into a plain surface, so the library can make real textures
    // without a window.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        // The inner block ends the library's life before its renderer is destroyed below; its
        // textures belong to that renderer.
        sdl::SpriteLibrary library(renderer);
        auto size = [](const sdl::SpriteLibrary::Art& art) { return std::pair{art.width, art.height}; };
        // First seen: its own size at once, then kept.
        EXPECT_EQ(size(library.Get("Tomato", 101.4f, 77.6f)), std::pair(101, 78));
        // Marks the end of a frame. The library judges whether a box is still or growing from one
        // frame to the next, so leaving this out would change what the next Get returns.
        library.EndFrame();
        EXPECT_EQ(size(library.Get("Tomato", 101.4f, 77.6f)), std::pair(101, 78));
        library.EndFrame();
        // Growing a pixel a frame: stepped pictures, a handful for forty sizes.
        const size_t before = library.cachedTextures();
        // Asks for 120 up to 159 pixels, a new size each frame. Each picture must be at least as
        // wide as its box, yet the forty sizes may add no more than six textures.
        for (int i = 0; i < 40; ++i) {
            const auto& art = library.Get("Tomato", 120.0f + static_cast<float>(i), 120.0f + static_cast<float>(i));
            EXPECT_GE(art.width, 120 + i);
            library.EndFrame();
        }
        EXPECT_LE(library.cachedTextures() - before, 6u);
        // Stopped: from the next frame on, exactly its size.
        library.Get("Tomato", 200, 200);
        // The Get before this is still a change of size, so its result isn't checked. Only the
        // second request for 200, a frame later, has to be exact.
        library.EndFrame();
        EXPECT_EQ(size(library.Get("Tomato", 200, 200)), std::pair(200, 200));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(FrameRendererTest, TextsAreDrawnInTheirBoxAndColour) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* label = GameObject::Create("Label", canvas);
    auto* rt = label->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {100, 1000};
    rt->sizeDelta = {880, 120};
    auto* text = label->AddComponent<Text>();
    // The text is in reading order with Persian digits in the middle; the flag on the next line
    // makes the line run right to left.
    text->text = "\u0633\u0641\u0627\u0631\u0634 \u06F1\u06F2 \u0639\u062F\u062F";
    text->isRightToLeftText = true;
    text->fontSize = 80;
    text->color = Color::White();

    GameObject* sign = GameObject::Create("Sign");
    sign->transform().localPosition = {0, -5, 0};
    auto* worldText = sign->AddComponent<WorldText>();
    worldText->text = "12";
    worldText->fontSize = 8;
    worldText->color = Green;
    worldText->sortingLayerName = SortingLayer::OnTable;
    offscreen.Draw();

    // Counts how many samples, taken every second pixel, are close to the ink colour. The three
    // channel differences together must stay under 0.2, so the soft edges of letters don't count.
    // Counting works without knowing where a glyph falls.
    auto countInk = [&](Rect box, Color ink) {
        int n = 0;
        for (float y = box.y; y < box.y + box.height; y += 2) {
            for (float x = box.x; x < box.x + box.width; x += 2) {
                Color c = At({x, y});
                n += std::fabs(c.r - ink.r) + std::fabs(c.g - ink.g) + std::fabs(c.b - ink.b) < 0.2f;
            }
        }
        return n;
    };
    EXPECT_GT(countInk({100, 1000, 880, 120}, Color::White()), 100);
    // A box of the same size 300 pixels lower must hold no white at all, so the text can't have
    // been drawn far from its place.
    EXPECT_EQ(countInk({100, 700, 880, 120}, Color::White()), 0);
    // The world text: 8 points is 0.8 world units, 80 pixels, at (540, 460).
    EXPECT_GT(countInk({440, 400, 200, 120}, Green), 20);
}

} // namespace
