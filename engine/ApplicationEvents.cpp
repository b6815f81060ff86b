/*
 * Turns reports of focus and minimizing into pause and focus signals. Each report replaces one of
 * the two facts, keeps the other and goes through Apply, which works out the pause and raises only
 * what changed. The state is shared by the whole process, and repeating a report raises nothing.
 */
#include "engine/ApplicationEvents.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {
struct State {
    bool focused = true;
    bool minimized = false;
    bool paused = false;
};
State& Current() {
    static State state;
    return state;
}

// The event pump runs outside the frame's barriers: a subscriber's failure is logged here.
void Raise(Signal<bool>& signal, bool value, const char* name) {
    try {
        signal.Raise(value);
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception during ") + name + ": " + e.what());
    }
}

// Raises what the new focus and shown state change: the focus first when leaving, the
// pause first when coming back.
void Apply(bool focused, bool minimized) {
    State& s = Current();
    const bool focusChanged = s.focused != focused;
    // Either cause is enough to pause: losing focus and then being minimized raises the pause
    // once, and it ends only when the window is both focused and shown.
    const bool paused = !focused || minimized;
    const bool pauseChanged = s.paused != paused;
    // Stored before raising, so subscribers that ask isPaused or hasFocus get the new values.
    s.focused = focused;
    s.minimized = minimized;
    s.paused = paused;
    if (paused) {
        if (focusChanged) Raise(ApplicationEvents::onApplicationFocus(), focused, "the application's focus");
        if (pauseChanged) Raise(ApplicationEvents::onApplicationPause(), true, "the application's pause");
    } else {
        if (pauseChanged) Raise(ApplicationEvents::onApplicationPause(), false, "the application's pause");
        if (focusChanged) Raise(ApplicationEvents::onApplicationFocus(), focused, "the application's focus");
    }
}

const StaticReset reset{[] { ApplicationEvents::Reset(); }};
} // namespace

Signal<bool>& ApplicationEvents::onApplicationPause() {
    static Signal<bool> signal;
    return signal;
}

Signal<bool>& ApplicationEvents::onApplicationFocus() {
    static Signal<bool> signal;
    return signal;
}

void ApplicationEvents::ReportFocus(bool hasFocus) { Apply(hasFocus, Current().minimized); }

void ApplicationEvents::ReportMinimized(bool minimized) { Apply(Current().focused, minimized); }

bool ApplicationEvents::isPaused() { return Current().paused; }
bool ApplicationEvents::hasFocus() { return Current().focused; }

// Goes back to focused and shown without raising a signal; the subscribers are left in place.
void ApplicationEvents::Reset() { Current() = State{}; }

} // namespace engine
