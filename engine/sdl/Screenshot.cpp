/*
 * Saves pixels as PNG through SDL_image and logs the outcome; the render target is first copied
 * into a temporary surface, which then takes the same path as a surface handed in directly.
 */
#include "engine/sdl/Screenshot.h"

#include <SDL_image.h>

#include "engine/Log.h"

namespace engine::sdl {
namespace {
constexpr const char* WrittenMessage = "Screenshot written: ";
constexpr const char* FailedMessage = "Cannot write the screenshot ";
} // namespace

bool Screenshot::SavePng(SDL_Surface* surface, const std::string& path) {
    if (!surface || IMG_SavePNG(surface, path.c_str()) != 0) {
        // A null surface leaves no SDL_image error to report, so it gets a text of its own.
        Log::Error(std::string(FailedMessage) + path + ": " +
                   (surface ? IMG_GetError() : "no frame was drawn"));
        return false;
    }
    Log::Info(std::string(WrittenMessage) + path);
    return true;
}

bool Screenshot::SaveTarget(SDL_Renderer* renderer, int width, int height, const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string(FailedMessage) + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = false;
    // When the target is the window, this has to come before SDL_RenderPresent, which leaves the
    // back buffer's contents undefined.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) ==
        0) {
        ok = SavePng(surface, path);
    } else {
        Log::Error(std::string(FailedMessage) + path + ": " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine::sdl
