#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The frame loop shared by the window and the headless drivers. One Tick is one frame:
//   time, input (and the pointer dispatch), pictures decoded off the main thread, Start of
//   new components, Update, routines,
//   tweens, LateUpdate, end-of-frame routines, destruction, scene loads, drawing.
class Runtime {
public:
    static void Tick(float unscaledDelta);

    // Pointer and back-key dispatch, installed by the UI event system.
    static void SetInputDispatcher(std::function<void()> dispatcher);
    // Called after the frame; the window backend draws here.
    static void SetRenderer(std::function<void()> renderer);

    // Destroys every scene and object and forgets the registered scene builders, resets
    // time, input, pointer state, routines and tweens, then runs every registered reset (the
    // statics of the platform and the game), so that each test starts from nothing. Signal
    // subscriptions made at registration stay; the preference store and files are not
    // touched.
    static void ResetAll();

    // A class with static state outside the engine registers its reset once, from a static
    // object in its .cpp:
    //     const engine::StaticReset reset{[] { ... }};
    // ResetAll runs the resets in registration order after the engine's own; each puts only
    // its own class back to the state of a fresh process, so their order does not matter.
    static void RegisterReset(std::function<void()> reset);
};

// Registers `reset` with Runtime::RegisterReset as the program starts.
struct StaticReset {
    explicit StaticReset(std::function<void()> reset) { Runtime::RegisterReset(std::move(reset)); }
};

} // namespace engine
