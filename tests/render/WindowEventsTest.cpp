// The window's platform events as the app leaving and coming back: what the window driver
// makes of SDL's window and app events, as the components that listen hear it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/ApplicationEvents.h"
#include "engine/Runtime.h"
#include "engine/sdl/WindowDriver.h"

namespace {

// SDL sends all window changes under one event type and tells them apart by a second code inside
// the event. The rest is zeroed so that no field holds a random value.
SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// For events told apart by their type alone; the rest stays zero.
SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Both listeners write to one list, so a test sees the order between pause and focus messages as
// well as their number.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before connecting, so the listeners start from a fresh runtime and are
        // not caught by the reset themselves.
        engine::Runtime::ResetAll();
        _pause = engine::ApplicationEvents::onApplicationPause().Connect(
            0, [this](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
        _focus = engine::ApplicationEvents::onApplicationFocus().Connect(
            0, [this](bool focused) { heard.push_back(focused ? "focus" : "blur"); });
    }
    void TearDown() override { engine::Runtime::ResetAll(); }

    std::vector<std::string> heard;

private:
    engine::Signal<bool>::Connection _pause;
    engine::Signal<bool>::Connection _focus;
};

TEST_F(WindowEventsTest, FocusMinimiseAndTheSystemsBackgroundPauseAndResumeTheAppOnce) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> heard;
    };
    // Leaving gives blur before pause, and coming back gives resume before focus. Minimising after
    // the focus is lost adds no second pause, and restoring alone doesn't resume while the focus
    // is still missing. Hiding the window pauses without a blur.
    const Case cases[] = {
        {"focus lost and found",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"blur", "pause", "resume", "focus"}},
        {"minimised and restored",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
          WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"blur", "pause", "resume", "focus"}},
        {"restored but not yet focused: still paused",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
          WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"blur", "pause"}},
        {"hidden and shown", {WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN)},
         {"pause", "resume"}},
        {"the system's background and foreground",
         {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)}, {"pause", "resume"}},
        {"a shown and focused window at start changes nothing",
         {WindowEvent(SDL_WINDOWEVENT_SHOWN), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must start as a running, focused app. The reset has to leave the two listeners
        // connected, as every case hears through them.
        engine::ApplicationEvents::Reset();
        heard.clear();
        for (const auto& e : c.events) {
            // An event counts as handled even when nobody hears anything from it, such as
            // minimising an app that is already paused.
            EXPECT_TRUE(engine::sdl::HandleAppEvent(e));
        }
        EXPECT_EQ(heard, c.heard);
    }
    // Other window events are not the app's.
    engine::ApplicationEvents::Reset();
    heard.clear();
    // A resize shares its event type with the window events above, so the inner code has to be
    // looked at too.
    EXPECT_FALSE(engine::sdl::HandleAppEvent(WindowEvent(SDL_WINDOWEVENT_RESIZED)));
    EXPECT_FALSE(engine::sdl::HandleAppEvent(AppEvent(SDL_MOUSEMOTION)));
    EXPECT_TRUE(heard.empty());
}

} // namespace
