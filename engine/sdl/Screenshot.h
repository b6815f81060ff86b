#pragma once
#include <SDL.h>

#include <string>

namespace engine::sdl {

// Writes frames as PNG files.
class Screenshot {
public:
    // Writes the surface to `path` (folders are not created); logs the outcome.
    static bool SavePng(SDL_Surface* surface, const std::string& path);
    // Reads the renderer's current target back and writes it.
    static bool SaveTarget(SDL_Renderer* renderer, int width, int height, const std::string& path);
};

} // namespace engine::sdl
