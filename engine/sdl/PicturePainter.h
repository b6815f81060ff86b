#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/SpriteManifest.h"
#include "engine/sdl/TextRenderer.h"

namespace engine::sdl {

// How a widget's picture looks: as it is, held down, or not interactable.
enum class PictureLook { Normal, Pressed, Disabled };

// Paints the manifest's pictures into ARGB surfaces on the CPU, once per size: drawn
// shapes with smooth edges, borders and gradients, and colour emoji taken from Noto Color
// Emoji (its bitmaps come at one strike size, 109 px, and are scaled here), tinted for
// the food states, turned and mirrored. The UI kit's panels are painted as nine-slice
// sources; pages and rooms at the size they are shown.
class PicturePainter {
public:
    static constexpr const char* EmojiFontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    static constexpr int EmojiStrikeSize = 109;

    explicit PicturePainter(const SpriteManifest& manifest);
    ~PicturePainter();
    PicturePainter(const PicturePainter&) = delete;
    PicturePainter& operator=(const PicturePainter&) = delete;

    // The entry in a box of `width` x `height` pixels; `recolor` goes to the parts that
    // take the renderer's colour.
    SurfacePtr PaintEntry(const SpriteManifest::Entry& entry, int width, int height, Color recolor,
                          PictureLook look);
    // A panel style as a nine-slice source at `scale` pixels per reference pixel; `inset`
    // receives the size of its corners in source pixels.
    SurfacePtr PaintPanel(const SpriteManifest::Style& style, float scale, PictureLook look, int& inset);
    // A page or a room style at its shown size.
    SurfacePtr PaintPage(const SpriteManifest::Style& style, int width, int height);
    // What a name without a picture shows: a plain grey rounded shape.
    SurfacePtr PaintNeutral(int width, int height);

    bool hasEmojiFont() const { return _emoji != nullptr; }

    // Straight-alpha RGBA in 0..1, row by row: the painter's working picture.
    struct Canvas {
        int width = 0, height = 0;
        std::vector<float> px; // premultiplied r, g, b, a
        Canvas(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h * 4, 0.0f) {}
        void Blend(int x, int y, float r, float g, float b, float a); // `a` over, colour straight
        SurfacePtr ToSurface() const;
        // Its rows as rows firstRow... of a locked ARGB8888 surface, as ToSurface makes them.
        void WriteRows(SDL_Surface* surface, int firstRow) const;
    };

private:
    struct Glyph {
        int width = 0, height = 0;
        std::vector<uint32_t> argb; // as the font drew it, cropped to what is drawn
        // Premultiplied floats, four a pixel, as painting reads them (made on use: a quarter
        // of the memory kept).
        std::vector<float> Premultiplied() const;
    };
    const Glyph* GlyphOf(const std::string& emoji);
    void PaintShape(Canvas& canvas, const std::vector<SpriteManifest::Primitive>& shape, float x0, float y0,
                    float w, float h, Color recolor, float alpha);
    void PaintEmoji(Canvas& canvas, const SpriteManifest::Layer& layer);

    const SpriteManifest& _manifest;
    TTF_Font* _emoji = nullptr;
    bool _ttfStarted = false;
    std::map<std::string, Glyph> _glyphs;
};

// The shape primitives' smooth edges, for the kit's panels and the manifest's shapes.
void PaintPrimitive(PicturePainter::Canvas& canvas, const SpriteManifest::Primitive& p, float x0, float y0,
                    float w, float h, Color recolor, float alpha);
// Applies a look to a whole picture (pressed: darker; disabled: grey and faded).
void ApplyLook(PicturePainter::Canvas& canvas, PictureLook look);

} // namespace engine::sdl
