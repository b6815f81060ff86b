// The frame time of drawing with SDL's software renderer (no GPU, as in a window under
// Xvfb or on a machine without graphics drivers), at the reference size 1080x1920 and at
// the default window size 540x960:
// - the busiest kitchen: a Kababi level with every customer spot waiting with its orders,
//   every brazier grilling and the pots and furnace cooking;
// - a menu-like screen: a full-screen background, a header with icons and numbers, a
//   column of stage cards with pictures and Persian labels, a row of round buttons and a
//   half-clear dialog on top;
// - the main menu itself at rest, with a Kababi player's header, stage cards and bottom bar;
// - an empty frame (only the clear), the fixed cost the others are compared with.
// Goals: 4 ms a frame or less at 1080x1920, 2 ms or less at 540x960.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/HeadlessDriver.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "gameplay/customers/CustomerSpot.h"
#include "gameplay/customers/CustomerSpotsManager.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "scenes/KababiGameplayScene.h"
#include "scenes/KababiStageScene.h"
#include "scenes/SceneRegistry.h"
#include "bench/KababiBenchPlayer.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;

// ---- the menu-like screen ----

RectTransform* Box(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

Image* MakeImage(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 position,
                 Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    Box(go, {0.5f, 0.5f}, position, size);
    auto* image = go->AddComponent<Image>();
    image->sprite = sprite;
    return image;
}

Text* MakeText(GameObject* parent, const std::string& name, const std::string& value, Vector2 position,
               Vector2 size, float fontSize, bool rightToLeft) {
    GameObject* go = GameObject::Create(name, parent);
    Box(go, {0.5f, 0.5f}, position, size);
    auto* text = go->AddComponent<Text>();
    text->text = value;
    text->fontSize = fontSize;
    text->isRightToLeftText = rightToLeft;
    text->color = Color::White();
    return text;
}

GameObject* FullScreenCanvas(const std::string& name, int order) {
    GameObject* canvas = GameObject::Create(name);
    auto* rt = canvas->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    canvas->AddComponent<Canvas>()->sortingOrder = order;
    return canvas;
}

void BuildMenuLikeScene(Scene&) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = Camera::MainCameraTag;
    cameraObject->transform().localPosition = {0, 0, -10};
    cameraObject->AddComponent<Camera>();

    GameObject* canvas = FullScreenCanvas("Canvas", 0);
    MakeImage(canvas, "Background", "", {0, 0}, {1080, 1920})->color = {0.96f, 0.85f, 0.62f, 1};
    // The header: a bar with the level, coins and gems.
    MakeImage(canvas, "Header", "", {0, 860}, {1080, 200})->color = {0.45f, 0.25f, 0.15f, 1};
    const char* icons[] = {"LevelIcon", "CoinIcon", "GemIcon"};
    const char* numbers[] = {"12", "1,250", "35"};
    for (int i = 0; i < 3; ++i) {
        float x = -360.0f + 360.0f * static_cast<float>(i);
        MakeImage(canvas, icons[i], icons[i], {x - 90, 860}, {100, 100});
        MakeText(canvas, std::string(icons[i]) + "Text", numbers[i], {x + 40, 860}, {180, 80}, 48, false);
    }
    // The stage cards: a picture and a Persian name on each.
    const char* stages[] = {"\u06A9\u0628\u0627\u0628\u06CC", "\u0634\u06CC\u0631\u06CC\u0646\u06CC\u200C"
                                                              "\u067E\u0632\u06CC",
                            "\u067E\u06CC\u062A\u0632\u0627", "\u0637\u0631\u0648\u0627\u0634\u06CC"};
    const char* pictures[] = {"KababiStageIcon", "PastryStageIcon", "PizzaStageIcon", "TarvashiStageIcon"};
    for (int i = 0; i < 4; ++i) {
        float y = 520.0f - 300.0f * static_cast<float>(i);
        MakeImage(canvas, std::string("Card") + std::to_string(i), "", {0, y}, {900, 260})->color = {
            0.98f, 0.95f, 0.88f, 1};
        MakeImage(canvas, pictures[i], pictures[i], {300, y}, {220, 220});
        MakeText(canvas, std::string("StageName") + std::to_string(i), stages[i], {-80, y}, {500, 120}, 64,
                 true)
            ->color = {0.3f, 0.18f, 0.1f, 1};
    }
    // The bottom row of round buttons with their labels.
    const char* buttons[] = {"ShopIcon", "SettingsIcon", "GiftIcon", "MessagesIcon", "ExitIcon"};
    for (int i = 0; i < 5; ++i) {
        float x = -400.0f + 200.0f * static_cast<float>(i);
        MakeImage(canvas, buttons[i], buttons[i], {x, -780}, {160, 160});
        MakeText(canvas, std::string(buttons[i]) + "Label", "\u062A\u0646\u0638\u06CC\u0645\u0627\u062A",
                 {x, -880}, {190, 60}, 34, true);
    }
    // A dialog above it all.
    GameObject* dialog = FullScreenCanvas("Dialog", 100);
    dialog->AddComponent<CanvasGroup>()->alpha = 0.95f;
    MakeImage(dialog, "Overlay", "", {0, 0}, {1080, 1920})->color = {0, 0, 0, 0.5f};
    MakeImage(dialog, "Panel", "PopupPanel", {0, 0}, {900, 700});
    MakeText(dialog, "Title", "\u062E\u0631\u0648\u062C", {0, 200}, {800, 100}, 60, true);
    MakeText(dialog, "Message",
             "\u0622\u06CC\u0627 \u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u06CC\u062F \u0627\u0632 "
             "\u0628\u0627\u0632\u06CC \u062E\u0627\u0631\u062C \u0634\u0648\u06CC\u062F\u061F",
             {0, 40}, {800, 160}, 44, true);
    MakeImage(dialog, "Yes", "", {170, -200}, {300, 130})->color = {0.93f, 0.55f, 0.25f, 1};
    MakeImage(dialog, "No", "", {-170, -200}, {300, 130})->color = {0.93f, 0.55f, 0.25f, 1};
}

// ---- the busiest kitchen ----

// A Kababi level started with every station in use; false when the level did not start.
class BusyKitchen {
public:
    BusyKitchen() {
        namespace fs = std::filesystem;
        _dir = fs::temp_directory_path() / ("pelmora-bench-render-" + std::to_string(::getpid()));
        _started = kababibench::StartBusyLevel(_dir, _driver);
        if (!_started) {
            return;
        }
        GameObject* kitchen = SceneManager::GetSceneByName("KababiGameplay")->FindRoot("Kitchen");
        for (const char* name : {"Brazier0", "Brazier1", "Brazier2", "Brazier3", "Furnace", "AshPot", "RicePot"}) {
            _appliances.push_back(kitchen->FindInHierarchy(name)->GetComponent<CookingAppliance>());
        }
        if (GameObject* go = kitchen->FindInHierarchy("KababKoobidehButton")) {
            if (auto* button = go->GetComponent<Button>()) button->onClick.Invoke();
        }
        KeepBusy();
        _driver.Step(30);
    }
    ~BusyKitchen() {
        Runtime::ResetAll();
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    bool started() const { return _started; }

    void KeepBusy() {
        for (size_t i = 0; i < 4; ++i) {
            if (!_appliances[i]->IsCooking()) {
                _appliances[i]->Stop();
                _appliances[i]->StartCooking(static_cast<int32_t>(i));
            }
        }
        for (size_t i = 4; i < _appliances.size(); ++i) {
            if (!_appliances[i]->IsCooking()) _appliances[i]->StartCooking(0);
        }
    }

private:
    std::filesystem::path _dir;
    HeadlessDriver _driver{1.0f / 60.0f};
    std::vector<CookingAppliance*> _appliances;
    bool _started = false;
};

// ---- the benchmarks: range(0) x range(1) is the output size ----

void DrawFrames(benchmark::State& state, sdl::OffscreenRenderer& offscreen) {
    offscreen.Draw(); // the first frame lays out and caches the pictures and texts
    for (auto _ : state) {
        offscreen.Draw();
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::ResetAll();
    sdl::OffscreenRenderer offscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DrawFrames(state, offscreen);
}

void BM_MenuLikeScreen(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::ResetAll();
    SceneManager::RegisterScene("MenuLike", BuildMenuLikeScene);
    SceneManager::LoadSceneNow("MenuLike");
    {
        sdl::OffscreenRenderer offscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        DrawFrames(state, offscreen);
    }
    Runtime::ResetAll();
}

void BM_BusiestKitchen(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::ResetAll();
    BusyKitchen kitchen;
    if (!kitchen.started()) {
        state.SkipWithError("the level did not start");
        return;
    }
    sdl::OffscreenRenderer offscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DrawFrames(state, offscreen);
}

void BM_MainMenu(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("pelmora-bench-menu-" + std::to_string(::getpid()));
    kababibench::PreparePlayer(dir, {}, {}, std::vector<int32_t>(3, 3));
    PlayerPrefsManager::SetInt("IsSeenTutorial_Intro", 1);
    RegisterAllScenes();
    SceneManager::LoadSceneNow("MainMenu");
    {
        HeadlessDriver driver{1.0f / 60.0f};
        driver.StepSeconds(4);  // the header has slid in, the cards' buttons have popped in
        sdl::OffscreenRenderer offscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        DrawFrames(state, offscreen);
    }
    Runtime::ResetAll();
    PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

BENCHMARK(BM_EmptyFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuLikeScreen)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestKitchen)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenu)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

} // namespace
