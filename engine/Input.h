#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class KeyCode { Escape, Return, Space, Backspace, Tab, Left, Right, Up, Down };

enum class PointerPhase { Down, Move, Up };

// One pointer change, in the 1080x1920 reference space (origin at the lower left).
struct PointerSample {
    PointerPhase phase;
    Vector2 position;
    int pointerId = 0;
};

// Input as the frame sees it. Backends (the window, the headless driver) queue what
// happened; at the start of each frame the queue becomes this frame's input.
class Input {
public:
    static bool GetKeyDown(KeyCode key);  // pressed during this frame (no key repeat)
    static bool GetKey(KeyCode key);      // held
    static const std::vector<PointerSample>& PointerSamples();  // this frame's, in order
    static Vector2 pointerPosition();
    static bool pointerHeld();
    // Text typed during this frame (UTF-8), for the focused input field.
    static const std::string& TypedText();

    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);
    static void QueuePointer(PointerSample sample);
    static void QueueText(const std::string& utf8);

    static void BeginFrame();
    static void Reset();
};

} // namespace engine
