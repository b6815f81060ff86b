#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Text.h"
#include "engine/sdl/FontLibrary.h"

namespace engine::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct TextStyle {
    std::string font;
    int pixelSize = 36;
    bool rightToLeft = false;
    TextAlignment alignment = TextAlignment::Center;
    int wrapWidth = 0; // pixels; 0: break only at line feeds
    int outline = 0;   // outline width in pixels; 0: none
};

// A drawn text: white glyphs on a transparent ARGB surface (tinted when drawn), and the
// outline the same way. Both surfaces have the same size; the glyphs sit `outline`
// pixels in from every edge.
struct TextImage {
    SurfacePtr fill;
    SurfacePtr outline;
    int width = 0;
    int height = 0;
    int lines = 0;
};

// Lays out and draws texts: lines broken at line feeds and, when wrapping, between
// words; each line split into directional runs (see BidiText), each run shaped by
// HarfBuzz in its own direction with the first font that has all its glyphs, and the
// runs placed left to right in visual order. So Persian is joined and reads right to
// left while the digits of a number inside it keep their order.
class TextRenderer {
public:
    explicit TextRenderer(FontLibrary& fonts) : _fonts(fonts) {}

    TextImage Render(const std::string& text, const TextStyle& style);
    // Width and height in pixels (without the outline).
    Vector2 Measure(const std::string& text, const TextStyle& style);
    // The lines after breaking at line feeds and wrapping, in logical order.
    std::vector<std::string> BreakLines(const std::string& text, const TextStyle& style);

    // One shaped piece of a line: text drawn in one font and one direction.
    struct Piece {
        TTF_Font* font = nullptr;
        std::string utf8;
        bool rightToLeft = false;
        bool arabicScript = false;
        int width = 0;
    };
    // The pieces of one line in visual order, and the line's width.
    std::vector<Piece> LayoutLine(const std::string& line, const TextStyle& style, int& width);

private:
    struct Metrics {
        int ascent = 0;
        int lineHeight = 0;
    };
    Metrics LineMetrics(const TextStyle& style);
    static void Prepare(TTF_Font* font, bool rightToLeft, bool arabicScript);

    FontLibrary& _fonts;
};

} // namespace engine::sdl
