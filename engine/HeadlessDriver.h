#pragma once
#include <functional>

#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {

// Drives the frame loop with a fixed step, for tests and tools. Input is injected and
// seen by the next frame; a picture asked to decode in a frame is delivered in the next.
class HeadlessDriver {
public:
    explicit HeadlessDriver(float fixedDelta = 1.0f / 60.0f) : _delta(fixedDelta) {}

    float fixedDelta() const { return _delta; }
    void SetFixedDelta(float delta) { _delta = delta; }

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until the condition holds (tested before each frame); false if it never did.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);

    void PressKey(KeyCode key);  // down in the next frame, up in the one after
    void PointerDown(Vector2 position, int pointerId = 0);
    void PointerMove(Vector2 position, int pointerId = 0);
    void PointerUp(Vector2 position, int pointerId = 0);
    // Press at `from`, move in `steps` frames to `to`, release there: one frame per sample.
    void Drag(Vector2 from, Vector2 to, int steps = 5, int pointerId = 0);
    void Tap(Vector2 position, int pointerId = 0);

private:
    float _delta;
};

} // namespace engine
