#pragma once
#include <functional>

namespace engine {

// The frame loop shared by the window and the headless drivers. One Tick is one frame:
//   time, input (and the pointer dispatch), Start of new components, Update, routines,
//   tweens, LateUpdate, end-of-frame routines, destruction, scene loads, drawing.
class Runtime {
public:
    static void Tick(float unscaledDelta);

    // Pointer and back-key dispatch, installed by the UI event system.
    static void SetInputDispatcher(std::function<void()> dispatcher);
    // Called after the frame; the window backend draws here.
    static void SetRenderer(std::function<void()> renderer);

    // Destroys every scene and object and resets time, input, routines and tweens, so
    // that each test starts from nothing. Registered scene builders stay.
    static void ResetAll();
};

} // namespace engine
