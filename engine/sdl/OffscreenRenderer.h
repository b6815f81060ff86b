#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/sdl/FrameRenderer.h"

namespace engine::sdl {

// Draws the loaded scenes into a 1080x1920 picture in memory with SDL's software
// renderer: no display and no video driver needed (tests, benchmarks, headless
// screenshots).
class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool isReady() const { return _frame != nullptr; }
    void Draw();
    // The colour at a point of the reference space (origin lower left).
    Color PixelAt(Vector2 point) const;
    bool SavePng(const std::string& path) const;

    SDL_Surface* surface() const { return _surface; }
    FrameRenderer& frame() { return *_frame; }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<FrameRenderer> _frame;
};

} // namespace engine::sdl
