#pragma once
#include <string>

union SDL_Event;

namespace engine::sdl {

struct WindowOptions {
    bool headless = false;  // no window; the loop still runs in real time
    double seconds = -1;    // stop after this much real time (< 0: run until quit)
    int frames = -1;        // or after this many frames
    std::string screenshot; // PNG of the last frame (headless: drawn in memory, no display needed)
    int windowWidth = 540;  // the 1080x1920 space, scaled to fit
    int windowHeight = 960;
};

// Runs the frame loop at the target frame rate until the app quits, the window is
// closed or the time or frame budget is spent. With a window it draws every frame,
// plays sound through SDL_mixer and opens web and store addresses. Returns the process
// exit status (1 when the window or the asked-for screenshot could not be made).
int RunFrameLoop(const WindowOptions& options);

// The window's platform events that are the app leaving or coming back (the focus lost or
// gained, the window minimised, hidden, restored or shown, the system sending the app to
// the background or bringing it back), reported to engine::ApplicationEvents. Returns true
// when the event was one of them. The frame loop's event pump calls it for every event.
bool HandleAppEvent(const SDL_Event& event);

} // namespace engine::sdl
