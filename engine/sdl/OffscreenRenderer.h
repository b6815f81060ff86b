#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Math.h"
#include "engine/sdl/FrameRenderer.h"

namespace engine::sdl {

// Draws the loaded scenes into a picture in memory with SDL's software renderer: no
// display and no video driver needed (tests, benchmarks, headless screenshots). The
// picture is 1080x1920 unless another size is given; the reference screen is scaled to
// fit it, as in a window of that size.
class OffscreenRenderer {
public:
    OffscreenRenderer(int width = Screen::ReferenceWidth, int height = Screen::ReferenceHeight);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool isReady() const { return _frame != nullptr; }
    void Draw();
    // The colour at a point of the reference space (origin lower left), wherever the
    // picture's size puts it.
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
