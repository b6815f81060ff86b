#include "engine/sdl/WindowDriver.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine::sdl {
namespace {

using Clock = std::chrono::steady_clock;

double FrameInterval() {
    int fps = Application::targetFrameRate();
    return 1.0 / (fps > 0 ? fps : 60);
}

// Window pixels to the reference space (origin lower left), through the letterbox.
Vector2 ToReference(SDL_Window* window, int x, int y) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    float scale = std::min(w / float(Screen::ReferenceWidth), h / float(Screen::ReferenceHeight));
    float offX = (w - Screen::ReferenceWidth * scale) / 2;
    float offY = (h - Screen::ReferenceHeight * scale) / 2;
    float rx = (x - offX) / scale;
    float ry = (y - offY) / scale;
    return {rx, Screen::ReferenceHeight - ry};
}

void PumpEvents(SDL_Window* window) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_KEYDOWN:
            if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_ESCAPE) {
                Input::QueueKeyDown(KeyCode::Escape);
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE) {
                Input::QueueKeyUp(KeyCode::Escape);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                Input::QueuePointer({PointerPhase::Down, ToReference(window, e.button.x, e.button.y), 0});
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                Input::QueuePointer({PointerPhase::Move, ToReference(window, e.motion.x, e.motion.y), 0});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                Input::QueuePointer({PointerPhase::Up, ToReference(window, e.button.x, e.button.y), 0});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 1, h = 1;
            SDL_GetWindowSize(window, &w, &h);
            Vector2 p = ToReference(window, int(e.tfinger.x * w), int(e.tfinger.y * h));
            PointerPhase phase = e.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            Input::QueuePointer({phase, p, static_cast<int>(e.tfinger.fingerId) + 1});
            break;
        }
        default: break;
        }
    }
}

} // namespace

int RunFrameLoop(const WindowOptions& options) {
    SDL_Window* window = nullptr;
    if (!options.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
            return 1;
        }
        window = SDL_CreateWindow("Pelmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                                  options.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
            return 1;
        }
    }
    auto start = Clock::now();
    auto last = start;
    int frames = 0;
    while (!Application::isQuitRequested()) {
        if (options.frames >= 0 && frames >= options.frames) {
            break;
        }
        if (options.seconds >= 0 && std::chrono::duration<double>(Clock::now() - start).count() >= options.seconds) {
            break;
        }
        if (window) {
            PumpEvents(window);
        }
        auto now = Clock::now();
        float delta = frames == 0 ? float(FrameInterval()) : std::chrono::duration<float>(now - last).count();
        last = now;
        Runtime::Tick(delta);
        ++frames;
        auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FrameInterval()));
        std::this_thread::sleep_until(next);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    return 0;
}

} // namespace engine::sdl
