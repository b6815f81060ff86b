#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::sdl {

// A picture's pixels (ARGB8888, straight alpha) with each row cut into runs of
// clear, solid and part-clear pixels, for drawing straight into a software target: the
// clear runs are skipped, the solid ones copied, only the part-clear ones (a picture's
// soft edge) blended. Most pictures are a solid shape on a clear ground, so a copy costs a
// small part of blending every pixel.
class SpanImage {
public:
    // A copy of the surface's pixels; null when the surface is not ARGB8888.
    static std::unique_ptr<SpanImage> From(SDL_Surface* surface);
    // The runs of ARGB8888 pixels read where they lie (`pitch` in bytes), without a copy: the
    // pixels must outlive the span image and keep still (a software texture's own pixels).
    static std::unique_ptr<SpanImage> Over(const uint32_t* pixels, int pitch, int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    // Whether the pixels are a copy of its own (From) or read where they lie (Over).
    bool ownsPixels() const { return !_own.empty(); }

    // Draws the picture with its upper left corner at (x, y) of `target` (ARGB8888),
    // within `clip` (in target pixels), blending as the renderer does:
    // dst = src * a + dst * (1 - a), alpha included; `alpha` (a fade, a shade) scales each
    // pixel's own.
    void DrawInto(SDL_Surface* target, int x, int y, const SDL_Rect& clip, uint8_t alpha = 255) const;

private:
    enum class Kind : uint8_t { Clear, Solid, Blend };
    struct Run {
        int x = 0, length = 0;
        Kind kind = Kind::Clear;
    };
    void CutIntoRuns();

    int _width = 0, _height = 0;
    std::vector<uint32_t> _own;       // the copy, for From
    const uint32_t* _pixels = nullptr; // the first row
    size_t _stride = 0;                // pixels from one row to the next
    std::vector<Run> _runs;         // the rows' runs, clear ones left out
    std::vector<size_t> _rowStarts; // the first run of each row; one more at the end
};

} // namespace engine::sdl
