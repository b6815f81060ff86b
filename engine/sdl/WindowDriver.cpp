#include "engine/sdl/WindowDriver.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/ApplicationEvents.h"
#include "engine/AudioDevice.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/sdl/FrameRenderer.h"
#include "engine/sdl/MixerAudioDevice.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/Screenshot.h"

namespace engine::sdl {
namespace {

using Clock = std::chrono::steady_clock;

double FrameInterval() {
    // A target of zero or less falls back to 60, which also keeps the division valid.
    int fps = Application::targetFrameRate();
    return 1.0 / (fps > 0 ? fps : 60);
}

// Window pixels to the reference space (origin lower left), through the letterbox.
Vector2 ToReference(SDL_Window* window, int x, int y) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    // The smaller ratio makes the whole reference screen fit. In a 540x1200 window a 1080x1920
    // space gets min(0.5, 0.625) = 0.5, leaving bars of 120 pixels above and below. A point in a
    // bar maps outside the reference space and is not clamped.
    float scale = std::min(w / float(Screen::ReferenceWidth), h / float(Screen::ReferenceHeight));
    float offX = (w - Screen::ReferenceWidth * scale) / 2;
    float offY = (h - Screen::ReferenceHeight * scale) / 2;
    float rx = (x - offX) / scale;
    float ry = (y - offY) / scale;
    // SDL counts y downwards from the top, so it is flipped: in that example window y = 120
    // becomes 1920, the top edge.
    return {rx, Screen::ReferenceHeight - ry};
}

void PumpEvents(SDL_Window* window) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (HandleAppEvent(e)) {
            continue;
        }
        switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_ESCAPE) {
                Input::QueueKeyDown(KeyCode::Escape);
            } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                Input::QueueKeyDown(KeyCode::Backspace);  // repeats while held, as in a text box
            } else if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
                Input::QueueKeyDown(KeyCode::Return);
            }
            break;
        case SDL_TEXTINPUT:
            Input::QueueText(e.text.text);
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE) {
                Input::QueueKeyUp(KeyCode::Escape);
            } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                Input::QueueKeyUp(KeyCode::Backspace);
            } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                Input::QueueKeyUp(KeyCode::Return);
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
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            Input::QueuePointer({phase, p, static_cast<int>(e.tfinger.fingerId) + 1});
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

bool HandleAppEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            ApplicationEvents::ReportFocus(true);
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ApplicationEvents::ReportFocus(false);
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            ApplicationEvents::ReportMinimized(true);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            ApplicationEvents::ReportMinimized(false);
            return true;
        default:
            return false;
        }
    case SDL_APP_WILLENTERBACKGROUND:
        ApplicationEvents::ReportMinimized(true);
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        ApplicationEvents::ReportMinimized(false);
        return true;
    default:
        return false;
    }
}

namespace {

// Addresses the game may hand to the system: web pages, mail and the stores' apps.
// Anything else (a file, a local program's scheme) is refused.
void OpenUrlSafely(const std::string& url) {
    // Entries must be in lower case, because only the address is lowered when the two are
    // compared.
    static const char* const Allowed[] = {"http://",   "https://", "mailto:", "bazaar://",
                                          "market://", "myket://", "tg://",   "intent://"};
    bool ok = std::any_of(std::begin(Allowed), std::end(Allowed), [&](const char* scheme) {
        return url.size() > std::char_traits<char>::length(scheme) &&
               std::equal(scheme, scheme + std::char_traits<char>::length(scheme), url.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    });
    if (!ok) {
        Log::Warning("Not opening an address of an unknown kind: " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        // The address may carry a secret (a payment's authority): the log names no more of it.
        Log::Error(std::string("Cannot open the address: ") + SDL_GetError());
    }
}

// Which way the window is drawn. PELMORA_RENDERER=software or =accelerated forces one; by
// default SDL's accelerated renderer is used only when a real graphics processor runs it.
enum class DrawingPath { Automatic, Software, Accelerated };

DrawingPath AskedDrawingPath() {
    const char* asked = std::getenv("PELMORA_RENDERER");
    std::string value = asked ? asked : "";
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (value == "software") {
        return DrawingPath::Software;
    }
    if (value == "accelerated") {
        return DrawingPath::Accelerated;
    }
    if (!value.empty() && value != "auto") {
        Log::Warning("PELMORA_RENDERER is software, accelerated or auto; not " + value);
    }
    return DrawingPath::Automatic;
}

// True when the renderer draws on the processor after all: SDL's own software renderer, or an
// OpenGL renderer whose driver is a software rasteriser (llvmpipe, softpipe, swrast, SwiftShader).
// Its frames then cost many times what drawing straight into the window's pixels costs.
bool DrawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) {
        return true;
    }
    const std::string name = info.name;
    if (name == "software") {
        return true;
    }
    if (name.rfind("opengl", 0) != 0) {
        return false;
    }
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr;
    if (!text) {
        return true;
    }
    std::string device = reinterpret_cast<const char*>(text);
    std::transform(device.begin(), device.end(), device.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Log::Info("The graphics driver is " + device);
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "lavapipe"}) {
        if (device.find(rasteriser) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether any graphics device is there to ask at all (Linux: a render node); without one the
// accelerated renderer is not even tried, so no software rasteriser is loaded into the process.
bool MayHaveGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec);
#else
    return true;
#endif
}

// The window's drawing: each frame is drawn straight into the window at its size, the
// reference screen scaled to fit and centred between black bars (the same letterbox
// through which ToReference maps the pointer back). Without a real graphics processor the
// frame is drawn by SDL's software renderer straight into the window's own surface, the
// frame renderer copying pictures and blending panels into those pixels itself, and the
// surface is handed to the display as it is. Frames are counted and timed for the log line
// at the end of a run.
class WindowRenderer {
public:
    explicit WindowRenderer(SDL_Window* window) : _window(window) {
        const DrawingPath asked = AskedDrawingPath();
        if (asked == DrawingPath::Accelerated || (asked == DrawingPath::Automatic && MayHaveGraphicsDevice())) {
            _renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            if (_renderer && asked == DrawingPath::Automatic && DrawsInSoftware(_renderer)) {
                SDL_DestroyRenderer(_renderer);
                _renderer = nullptr;
            }
        }
        if (!_renderer) {
            // The window's pixels themselves, shown without a texture in between.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            _renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            _software = _renderer != nullptr;
        }
        if (!_renderer) {
            Log::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
            return;
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(_renderer, &info) == 0 && info.name) {
            _path = _software ? std::string("software, into the window's surface") : std::string(info.name);
            Log::Info(std::string("Drawing with the ") + info.name + " renderer" +
                      (_software ? " straight into the window's surface" : ""));
        }
        _frame = std::make_unique<FrameRenderer>(_renderer);
    }
    ~WindowRenderer() {
        _frame.reset();
        if (_renderer) {
            SDL_DestroyRenderer(_renderer);
        }
    }
    bool isReady() const { return _frame != nullptr; }
    FrameRenderer& frame() { return *_frame; }
    // How the window is drawn, for the log.
    const std::string& path() const { return _path; }

    void DrawAndPresent() {
        auto start = Clock::now();
        DrawFrame();
        SDL_RenderPresent(_renderer);
        // Presenting is part of the timed span, so the logged drawing time includes any wait
        // inside it.
        _drawSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++_framesDrawn;
    }
    bool SaveLastFrame(const std::string& path) {
        // Read back before presenting: after a present the back buffer's content is
        // undefined for some renderers.
        DrawFrame();
        // This extra frame is left out of the count and the drawing time, so it does not affect
        // their average.
        bool ok = Screenshot::SaveTarget(_renderer, _frame->outputWidth(), _frame->outputHeight(), path);
        SDL_RenderPresent(_renderer);
        return ok;
    }
    int framesDrawn() const { return _framesDrawn; }
    double drawSeconds() const { return _drawSeconds; }

private:
    void DrawFrame() {
        if (_software) {
            // The window's surface is made anew when the window changes size; the software
            // renderer takes the same one.
            _frame->SetSoftwareTarget(SDL_GetWindowSurface(_window));
        }
        int w = 1, h = 1;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        _frame->SetOutputSize(w, h);
        _frame->Draw();
    }

    SDL_Window* _window;
    SDL_Renderer* _renderer = nullptr;
    bool _software = false;
    std::string _path;
    std::unique_ptr<FrameRenderer> _frame;
    int _framesDrawn = 0;
    double _drawSeconds = 0;
};

} // namespace

int RunFrameLoop(const WindowOptions& options) {
    int status = 0;
    SDL_Window* window = nullptr;
    {
        std::unique_ptr<WindowRenderer> windowRenderer;
        std::unique_ptr<OffscreenRenderer> offscreen;
        std::shared_ptr<MixerAudioDevice> audio;
        FrameRenderer* frame = nullptr;
        if (!options.headless) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
                return 1;
            }
            window = SDL_CreateWindow("Pelmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.windowWidth, options.windowHeight,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (!window) {
                Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
                return 1;
            }
            windowRenderer = std::make_unique<WindowRenderer>(window);
            if (windowRenderer->isReady()) {
                frame = &windowRenderer->frame();
                Runtime::SetRenderer([r = windowRenderer.get()] { r->DrawAndPresent(); });
            }
            audio = std::make_shared<MixerAudioDevice>();
            AudioDevice::SetCurrent(audio);
            Application::SetUrlOpener(OpenUrlSafely);
        } else if (!options.screenshot.empty()) {
            // No window: the last frame is drawn once, in memory, after the loop.
            offscreen = std::make_unique<OffscreenRenderer>();
            if (offscreen->isReady()) {
                frame = &offscreen->frame();
            }
        }
        if (frame) {
            // Layouts measure texts with the fonts they are drawn with.
            Text::SetMeasurer(
                [frame](const Text& text, float maxWidth) { return frame->MeasureText(text, maxWidth); });
        }

        auto start = Clock::now();
        auto last = start;
        auto next = start;
        const auto interval =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FrameInterval()));
        int frames = 0;
        double workSeconds = 0; // events, update and drawing, without the waits between frames
        while (!Application::isQuitRequested()) {
            if (options.frames >= 0 && frames >= options.frames) {
                break;
            }
            if (options.seconds >= 0 &&
                std::chrono::duration<double>(Clock::now() - start).count() >= options.seconds) {
                break;
            }
            auto now = Clock::now();
            if (window) {
                PumpEvents(window);
            }
            float delta =
                frames == 0 ? float(FrameInterval()) : std::chrono::duration<float>(now - last).count();
            last = now;
            Runtime::Tick(delta);
            ++frames;
            auto done = Clock::now();
            workSeconds += std::chrono::duration<double>(done - now).count();
            // Frames start on a fixed beat, so waking late from one wait does not slow the
            // rate; after a frame longer than the beat the beat starts again from now.
            next += interval;
            if (next < done) {
                next = done;
            }
            std::this_thread::sleep_until(next);
        }
        if (frames > 0) {
            double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            char line[160];
            std::snprintf(line, sizeof line, "Frames: %d, average frame time %.2f ms, %.1f frames a second", frames,
                          workSeconds * 1000.0 / frames, elapsed > 0 ? frames / elapsed : 0.0);
            std::string message = line;
            if (windowRenderer && windowRenderer->framesDrawn() > 0) {
                std::snprintf(line, sizeof line, ", drawing %.2f ms at %dx%d",
                              windowRenderer->drawSeconds() * 1000.0 / windowRenderer->framesDrawn(),
                              windowRenderer->frame().outputWidth(), windowRenderer->frame().outputHeight());
                message += line;
                message += " (" + windowRenderer->path() + ")";
            }
            Log::Info(message);
        }

        if (!options.screenshot.empty()) {
            bool saved = false;
            if (windowRenderer && windowRenderer->isReady()) {
                saved = windowRenderer->SaveLastFrame(options.screenshot);
            } else if (offscreen && offscreen->isReady()) {
                offscreen->Draw();
                saved = offscreen->SavePng(options.screenshot);
            }
            status = saved ? 0 : 1;
        }
        Runtime::SetRenderer(nullptr);
        Text::SetMeasurer(nullptr);
        if (audio) {
            AudioDevice::SetCurrent(nullptr);
            Application::SetUrlOpener(nullptr);
        }
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    return status;
}

} // namespace engine::sdl
