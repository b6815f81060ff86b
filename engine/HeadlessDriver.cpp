/*
 * Turns simulated user actions into queued input followed by frames. Pointer and key calls queue
 * their event first and then call Step, so the tick that follows can see it; Drag and Tap are
 * built from the pointer calls.
 */
#include "engine/HeadlessDriver.h"

#include <chrono>
#include <cmath>

#include "engine/PictureDecoder.h"
#include "engine/Runtime.h"

namespace engine {

void HeadlessDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Runtime::Tick(_delta);
        // A simulated frame takes no real time: pictures asked for in it are decoded before the
        // next, as a real frame's length would allow, so a run is the same every time.
        PictureDecoder::WaitIdle(std::chrono::seconds(10));
    }
}

void HeadlessDriver::StepSeconds(float seconds) {
    // A partial frame rounds up: at 1/60, 0.11 s is 6.6 frames and runs 7. The small subtraction
    // keeps float error from adding a frame, so a quotient of 6.00001 still gives 6.
    Step(static_cast<int>(std::ceil(seconds / _delta - 1e-4)));
}

bool HeadlessDriver::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        Step();
    }
    // Tests once more, since the last Step may have made the condition true.
    return condition();
}

void HeadlessDriver::PressKey(KeyCode key) {
    Input::QueueKeyDown(key);
    Step();
    Input::QueueKeyUp(key);
}

void HeadlessDriver::PointerDown(Vector2 position, int pointerId) {
    Input::QueuePointer({PointerPhase::Down, position, pointerId});
    Step();
}

void HeadlessDriver::PointerMove(Vector2 position, int pointerId) {
    Input::QueuePointer({PointerPhase::Move, position, pointerId});
    Step();
}

void HeadlessDriver::PointerUp(Vector2 position, int pointerId) {
    Input::QueuePointer({PointerPhase::Up, position, pointerId});
    Step();
}

void HeadlessDriver::Drag(Vector2 from, Vector2 to, int steps, int pointerId) {
    PointerDown(from, pointerId);
    // Starts at 1 because the press already covered `from`. Five steps give t = 0.2 to 1, so the
    // last move lands on `to` before the release.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        PointerMove({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)}, pointerId);
    }
    PointerUp(to, pointerId);
}

void HeadlessDriver::Tap(Vector2 position, int pointerId) {
    PointerDown(position, pointerId);
    PointerUp(position, pointerId);
}

} // namespace engine
