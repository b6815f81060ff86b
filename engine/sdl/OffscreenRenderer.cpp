/*
 * Draws frames into a 32-bit surface through a software renderer bound to it, and reads pixels
 * back from that same memory. The constructor builds the surface, the renderer and the
 * FrameRenderer in turn; if one of the first two fails, _frame stays null, Draw does nothing and
 * PixelAt returns clear.
 */
#include "engine/sdl/OffscreenRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/sdl/Screenshot.h"

namespace engine::sdl {

OffscreenRenderer::OffscreenRenderer(int width, int height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (_surface) {
        _renderer = SDL_CreateSoftwareRenderer(_surface);
    }
    if (!_renderer) {
        Log::Error(std::string("Cannot draw offscreen: ") + SDL_GetError());
        return;
    }
    _frame = std::make_unique<FrameRenderer>(_renderer);
    _frame->SetOutputSize(_surface->w, _surface->h);
    _frame->SetSoftwareTarget(_surface);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Released in reverse order of creation: _frame uses the renderer, and the renderer draws into
    // the surface.
    _frame.reset();
    if (_renderer) {
        SDL_DestroyRenderer(_renderer);
    }
    if (_surface) {
        SDL_FreeSurface(_surface);
    }
}

void OffscreenRenderer::Draw() {
    if (_frame) {
        _frame->Draw();
        // SDL may queue draw commands, so without the flush the surface could still lack the last
        // ones when it is read.
        SDL_RenderFlush(_renderer);
    }
}

Color OffscreenRenderer::PixelAt(Vector2 point) const {
    if (!_surface || !_frame) {
        return Color::Clear();
    }
    SDL_FPoint p = _frame->ToOutput(point);
    // The pixel whose lower left corner is nearest to the point (rows run downwards).
    int x = static_cast<int>(std::floor(p.x));
    // At p.y = 10 this gives row 9, the one resting on that line; floor would give row 10 below
    // it.
    int y = static_cast<int>(std::ceil(p.y)) - 1;
    if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) {
        return Color::Clear();
    }
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch);
    Uint8 r, g, b, a;
    SDL_GetRGBA(row[x], _surface->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool OffscreenRenderer::SavePng(const std::string& path) const {
    return Screenshot::SavePng(_surface, path);
}

} // namespace engine::sdl
