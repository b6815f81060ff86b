#pragma once
#include "engine/Signal.h"

namespace engine {

// The app's place on the desktop as the platform reports it: whether its window has the
// input focus and whether it is shown (not minimised, not sent to the background). The
// window backend reports each change of the window here; components that care (a payment
// read when the player comes back from the browser) connect to the two signals.
//
// Contract:
// - The app is paused while its window is minimised or hidden, or has lost the focus; it
//   is resumed once the window is shown and focused again.
// - `onApplicationFocus(hasFocus)` is raised when the focus changes; `onApplicationPause
//   (paused)` when the paused state changes. Leaving: focus(false), then pause(true);
//   coming back: pause(false), then focus(true). A report that changes nothing raises
//   nothing, so a window minimised and then unfocused pauses once.
// - Raised at once, on the main thread, from the frame's event pump (before the frame's
//   updates). Subscribers run in their signal order; this class names none of its own.
// - The app starts focused and not paused (headless and tests never report otherwise).
class ApplicationEvents {
public:
    static Signal<bool>& onApplicationPause();
    static Signal<bool>& onApplicationFocus();

    // The window backend's reports.
    static void ReportFocus(bool hasFocus);
    static void ReportMinimized(bool minimized);

    static bool isPaused();
    static bool hasFocus();

    // Focused and shown again, without raising (a fresh process; tests).
    static void Reset();
};

} // namespace engine
