#include "engine/Runtime.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/Clock.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PictureDecoder.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"
#include "engine/World.h"

namespace engine {
namespace {
// A function-local static: registrations run during static initialisation of other files.
std::vector<std::function<void()>>& RegisteredResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
std::function<void()>& Dispatcher() {
    static std::function<void()> f;
    return f;
}
std::function<void()>& Renderer() {
    static std::function<void()> f;
    return f;
}

// Logs a standard exception and returns, so the later phases of the frame still run. Exceptions of
// other types pass through.
template <class F>
void Barrier(const char* phase, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception during ") + phase + ": " + e.what());
    }
}
} // namespace

void Runtime::Tick(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    if (Clock::IsManual()) {
        Clock::Advance(std::chrono::microseconds(static_cast<long long>(Time::unscaledDeltaTime() * 1e6)));
    }
    Input::BeginFrame();
    if (Dispatcher()) {
        Barrier("input", Dispatcher());
    }
    // Pictures decoded off the main thread since the last frame reach their receivers first.
    Barrier("decoded pictures", [] { PictureDecoder::RunFinished(); });
    World::StartPending();
    World::UpdateAll();
    Barrier("routines", [] { RoutineRunner::ResumeFrame(); });
    Barrier("tweens", [] { TweenManager::Update(); });
    World::LateUpdateAll();
    Barrier("end-of-frame routines", [] { RoutineRunner::ResumeEndOfFrame(); });
    World::ProcessDestroyQueue();
    Barrier("scene loading", [] { SceneManager::ProcessPending(); });
    World::ProcessDestroyQueue();
    if (Renderer()) {
        Barrier("drawing", Renderer());
    }
}

void Runtime::SetInputDispatcher(std::function<void()> dispatcher) { Dispatcher() = std::move(dispatcher); }
void Runtime::SetRenderer(std::function<void()> renderer) { Renderer() = std::move(renderer); }

void Runtime::ResetAll() {
    // The scene builders go too: a builder registered by one test (a placeholder menu) must
    // not stand in for the scene another test registers only when none is there.
    SceneManager::ResetAll();
    World::ProcessDestroyQueue();
    World::Reset();
    RoutineRunner::Reset();
    TweenManager::Reset();
    Time::Reset();
    Input::Reset();
    EventSystem::Reset();
    for (const auto& reset : RegisteredResets()) {
        reset();
    }
}

// Nothing removes or merges registrations, so a reset registered twice runs twice.
void Runtime::RegisterReset(std::function<void()> reset) {
    RegisteredResets().push_back(std::move(reset));
}

} // namespace engine
