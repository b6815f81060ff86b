/*
 * Separates input arriving at any moment from input seen by a frame. The Queue functions append
 * under a mutex; BeginFrame moves everything queued into the per-frame state, which the getters
 * then report unchanged until the next BeginFrame. Input queued during a frame therefore shows up
 * in the following one.
 */
#include "engine/Input.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace engine {
namespace {
struct InputState {
    std::mutex mutex;
    std::vector<KeyCode> queuedDown, queuedUp;
    std::vector<PointerSample> queuedPointer;
    std::set<KeyCode> downThisFrame, held;
    std::vector<PointerSample> pointerThisFrame;
    Vector2 pointer{};
    bool pointerHeld = false;
    std::string queuedText, textThisFrame;
};
InputState& S() {
    static InputState state;
    return state;
}
} // namespace

// The getters read frame state without taking the mutex, so they belong on the thread that calls
// BeginFrame.
bool Input::GetKeyDown(KeyCode key) { return S().downThisFrame.count(key) > 0; }
bool Input::GetKey(KeyCode key) { return S().held.count(key) > 0; }
// The reference stays valid, but its contents are replaced by the next BeginFrame.
const std::vector<PointerSample>& Input::PointerSamples() { return S().pointerThisFrame; }
Vector2 Input::pointerPosition() { return S().pointer; }
bool Input::pointerHeld() { return S().pointerHeld; }
const std::string& Input::TypedText() { return S().textThisFrame; }

void Input::QueueText(const std::string& utf8) {
    std::lock_guard lock(S().mutex);
    S().queuedText += utf8;
}

void Input::QueueKeyDown(KeyCode key) {
    std::lock_guard lock(S().mutex);
    S().queuedDown.push_back(key);
}
void Input::QueueKeyUp(KeyCode key) {
    std::lock_guard lock(S().mutex);
    S().queuedUp.push_back(key);
}
void Input::QueuePointer(PointerSample sample) {
    std::lock_guard lock(S().mutex);
    S().queuedPointer.push_back(sample);
}

void Input::BeginFrame() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.downThisFrame.clear();
    // Presses are applied before releases, so a key pressed and released between two frames still
    // reports down for one frame, though it is not held.
    for (KeyCode k : s.queuedDown) {
        s.downThisFrame.insert(k);
        s.held.insert(k);
    }
    for (KeyCode k : s.queuedUp) {
        s.held.erase(k);
    }
    s.queuedDown.clear();
    s.queuedUp.clear();
    s.pointerThisFrame = std::move(s.queuedPointer);
    // A moved-from container has unspecified contents, so it is cleared explicitly before reuse.
    s.queuedPointer.clear();
    s.textThisFrame = std::move(s.queuedText);
    s.queuedText.clear();
    // The last sample wins, whichever pointer id it has. Without samples, position and held state
    // carry over from the previous frame.
    for (auto& p : s.pointerThisFrame) {
        s.pointer = p.position;
        s.pointerHeld = p.phase != PointerPhase::Up;
    }
}

// Drops queued input too, so nothing from before the reset reaches the next frame.
void Input::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.queuedDown.clear();
    s.queuedUp.clear();
    s.queuedPointer.clear();
    s.downThisFrame.clear();
    s.held.clear();
    s.pointerThisFrame.clear();
    s.pointer = {};
    s.pointerHeld = false;
    s.queuedText.clear();
    s.textThisFrame.clear();
}

} // namespace engine
