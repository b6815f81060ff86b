// The frame time of drawing a loading-like screen offscreen with the software
// renderer: a full-screen background, the logo, a turning radial spinner, a progress
// bar, the version text, a Persian tip with a number and a half-clear dialog overlay.
// The reference is clearing the same frame with nothing loaded, so the ratio of the
// two shows what the scene costs over the fixed cost of a frame.
#include <benchmark/benchmark.h>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/sdl/OffscreenRenderer.h"

namespace {

using namespace engine;

RectTransform* Box(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

Image* MakeImage(GameObject* parent, const char* name, const char* sprite, Vector2 anchor, Vector2 position,
                 Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    Box(go, anchor, position, size);
    auto* image = go->AddComponent<Image>();
    image->sprite = sprite;
    return image;
}

Text* MakeText(GameObject* parent, const char* name, const std::string& value, Vector2 position, float size,
               bool rightToLeft) {
    GameObject* go = GameObject::Create(name, parent);
    Box(go, {0.5f, 0.5f}, position, {900, 160});
    auto* text = go->AddComponent<Text>();
    text->text = value;
    text->fontSize = size;
    text->isRightToLeftText = rightToLeft;
    text->color = Color::White();
    return text;
}

void BuildLoadingLikeScene(Scene&) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = Camera::MainCameraTag;
    cameraObject->transform().localPosition = {0, 0, -10};
    cameraObject->AddComponent<Camera>();
    GameObject* steam = GameObject::Create("Steam");
    steam->AddComponent<SpriteRenderer>()->sprite = "Steam";

    GameObject* canvas = GameObject::Create("Canvas");
    auto* rt = canvas->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    canvas->AddComponent<Canvas>();
    auto* background = MakeImage(canvas, "Background", "", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    background->color = {0.96f, 0.85f, 0.62f, 1};
    MakeImage(canvas, "Logo", "PelmoraLogo", {0.5f, 0.5f}, {0, 400}, {700, 400});
    auto* spinner = MakeImage(canvas, "LoadingIcon", "LoadingIcon", {0.5f, 0.5f}, {0, -300}, {160, 160});
    spinner->type = Image::Type::Filled;
    spinner->fillMethod = Image::FillMethod::Radial360;
    spinner->fillAmount = 0.7f;
    auto* bar = MakeImage(canvas, "ProgressBar", "", {0.5f, 0.5f}, {0, -500}, {800, 40});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.4f;
    bar->color = {0.2f, 0.6f, 0.3f, 1};
    MakeText(canvas, "GameVersionText", "1.0.0", {0, -860}, 36, false);
    MakeText(canvas, "Tip",
             "\u0628\u0631\u0627\u06CC \u06F3 \u0633\u062A\u0627\u0631\u0647 \u06F1\u06F2\u06F0 "
             "\u0633\u06A9\u0647 \u0628\u06AF\u06CC\u0631\u06CC\u062F",
             {0, -700}, 44, true);

    GameObject* dialog = GameObject::Create("Dialog");
    auto* drt = dialog->AddComponent<RectTransform>();
    drt->anchorMin = {0, 0};
    drt->anchorMax = {1, 1};
    drt->sizeDelta = {0, 0};
    dialog->AddComponent<Canvas>()->sortingOrder = 100;
    dialog->AddComponent<CanvasGroup>()->alpha = 0.9f;
    MakeImage(dialog, "Overlay", "", {0.5f, 0.5f}, {0, 0}, {1080, 1920})->color = {0, 0, 0, 0.5f};
    MakeImage(dialog, "Panel", "DialogPanel", {0.5f, 0.5f}, {0, 0}, {900, 600});
}

class Frames {
public:
    explicit Frames(bool withScene) {
        Log::SetEcho(false);
        Runtime::ResetAll();
        if (withScene) {
            SceneManager::RegisterScene("LoadingLike", BuildLoadingLikeScene);
            SceneManager::LoadSceneNow("LoadingLike");
        }
    }
    ~Frames() { Runtime::ResetAll(); }
    sdl::OffscreenRenderer offscreen;
};

void BM_ClearEmptyFrame(benchmark::State& state) {
    Frames frames(false);
    for (auto _ : state) {
        frames.offscreen.Draw();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClearEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_DrawLoadingLikeScene(benchmark::State& state) {
    Frames frames(true);
    frames.offscreen.Draw(); // the first frame lays out and caches the texts
    for (auto _ : state) {
        frames.offscreen.Draw();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawLoadingLikeScene)->Unit(benchmark::kMillisecond);

} // namespace
