/*
 * Paints pictures on the CPU and hands them over as 32-bit ARGB surfaces: layered shapes and
 * emoji, button-like panels, banded page backgrounds and a plain grey box. The paint methods work
 * on a float canvas holding premultiplied colour, where later paint goes over earlier paint, and
 * the colours are divided by alpha again when rows are written to a surface. Shapes get smooth
 * edges from a signed distance turned into pixel coverage. Emoji are drawn once through SDL_ttf,
 * cropped and kept by their text, then resampled, tinted and turned for the layer that uses them.
 * A look such as pressed is applied to the finished canvas, after the layers have been merged.
 */
#include "engine/sdl/PicturePainter.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::sdl {
namespace {

float Clamp(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }
float Coverage(float distance) { return Clamp(0.5f - distance, 0, 1); }

// Plain linear blend of the four channels, t not being clamped here; callers that want a colour
// between a and b keep t within 0 to 1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Distance in pixels from a point to a rounded rectangle's edge (negative inside).
float RoundRectDistance(float px, float py, float x0, float y0, float x1, float y1, float r) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // The radius cannot exceed half of the shorter side, so an oversized radius gives a pill shape
    // instead of a broken outline.
    r = std::min({r, hx, hy});
    float qx = std::fabs(px - cx) - hx + r, qy = std::fabs(py - cy) - hy + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The square root measures the way to the rounded corner, the min term the depth inside. In a
    // 10 by 10 box with radius 2 the centre has qx = qy = -3, so the result is 0 - 3 - 2 = -5.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A first-order estimate, the ellipse equation's value divided by the length of its gradient,
// rather than an exact distance. It is close near the edge, where coverage changes: for a circle
// of radius 10, a point 10.5 from the centre gives 0.1025 / 0.21, about 0.49. Half axes are kept
// at 0.5 or more so that a flat box does not divide by zero.
float EllipseDistance(float px, float py, float x0, float y0, float x1, float y1) {
    float a = std::max(0.5f, (x1 - x0) / 2), b = std::max(0.5f, (y1 - y0) / 2);
    float dx = px - (x0 + x1) / 2, dy = py - (y0 + y1) / 2;
    float f = dx * dx / (a * a) + dy * dy / (b * b) - 1;
    float gx = 2 * dx / (a * a), gy = 2 * dy / (b * b);
    float g = std::sqrt(gx * gx + gy * gy);
    // The gradient vanishes at the centre, so the depth there is taken from the shorter half axis
    // instead of dividing by almost nothing.
    return g < 1e-4f ? -std::min(a, b) : f / g;
}

// The size of the result is the distance to the nearest edge, its sign comes from an even-odd
// crossing count, so overlapping parts of an outline can cancel out. An empty list leaves the
// distance at 1e9, which paints nothing.
float PolygonDistance(float px, float py, const std::vector<Vector2>& pts) {
    bool inside = false;
    float best = 1e9f;
    // j trails i by one and starts at the last point, which closes the outline without the first
    // point being repeated.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vector2& a = pts[i];
        const Vector2& b = pts[j];
        // The first test holds only when the edge's ends lie on different sides of the row, so the
        // division by b.y - a.y cannot be by zero.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
        float ex = b.x - a.x, ey = b.y - a.y;
        float len2 = ex * ex + ey * ey;
        // Clamping t keeps the nearest point on the segment itself; two equal points have no
        // length and are measured as a single point.
        float t = len2 > 0 ? Clamp(((px - a.x) * ex + (py - a.y) * ey) / len2, 0, 1) : 0;
        float dx = px - (a.x + ex * t), dy = py - (a.y + ey * t);
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    return inside ? -best : best;
}

// The food states and looks as colour changes of an emoji.
Color Tinted(Color c, const std::string& tint) {
    if (tint.empty()) {
        return c;
    }
    if (tint == "raw") { // pink and pale: not yet cooked
        return Mix(c, {1.0f, 0.74f, 0.74f, c.a}, 0.5f);
    }
    if (tint == "pale") {
        return Mix(c, {1.0f, 0.96f, 0.86f, c.a}, 0.55f);
    }
    if (tint == "burnt") {
        return {c.r * 0.3f + 0.05f, c.g * 0.22f + 0.03f, c.b * 0.18f + 0.02f, c.a};
    }
    if (tint == "dark") {
        return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a};
    }
    if (tint == "grey") {
        float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        // Squeezes the brightness from 0..1 into 0.2..0.9, so black turns dark grey and white
        // light grey.
        return {l * 0.7f + 0.2f, l * 0.7f + 0.2f, l * 0.7f + 0.2f, c.a};
    }
    if (tint == "white") { // a silhouette
        return {1, 1, 1, c.a};
    }
    // A tint that is none of the words above is read as a colour and multiplied in; text that is
    // not a colour either leaves the picture unchanged.
    if (auto m = SpriteManifest::ParseColor(tint)) {
        return Multiply(c, *m);
    }
    return c;
}

// One direction of a resampling: exact interval overlaps when shrinking (each target
// pixel averages what it covers), the two nearest source pixels blended when growing.
std::vector<float> ResamplePass(const std::vector<float>& in, int inW, int inH, int outLen, bool horizontal) {
    int n = horizontal ? inW : inH;
    int other = horizontal ? inH : inW;
    int outW = horizontal ? outLen : inW, outH = horizontal ? inH : outLen;
    std::vector<float> out(static_cast<size_t>(outW) * outH * 4, 0.0f);
    // Source pixels per target pixel: 1 or more means shrinking or copying, less means growing.
    float k = static_cast<float>(n) / static_cast<float>(outLen);
    auto at = [&](int s, int line, int ch) -> float {
        int x = horizontal ? s : line, y = horizontal ? line : s;
        return in[(static_cast<size_t>(y) * inW + x) * 4 + ch];
    };
    for (int o = 0; o < outLen; ++o) {
        float s0 = static_cast<float>(o) * k, s1 = static_cast<float>(o + 1) * k;
        for (int line = 0; line < other; ++line) {
            float acc[4] = {0, 0, 0, 0};
            float total = 0;
            if (k >= 1) {
                int last = std::min(n, static_cast<int>(std::ceil(s1)));
                for (int s = static_cast<int>(s0); s < last; ++s) {
                    // The weight is the length of source pixel s that lies within the target
                    // pixel. From 5 pixels to 2, k is 2.5 and the first target pixel takes weights
                    // 1, 1 and 0.5, later divided by their sum 2.5.
                    float w = std::min(s1, static_cast<float>(s + 1)) - std::max(s0, static_cast<float>(s));
                    if (w <= 0) {
                        continue;
                    }
                    for (int ch = 0; ch < 4; ++ch) {
                        acc[ch] += at(s, line, ch) * w;
                    }
                    total += w;
                }
            } else {
                // Pixel centres are lined up, hence the two halves. From 2 pixels to 4, target 1
                // has c = 1.5 * 0.5 - 0.5 = 0.25 and takes 75% of source 0 and 25% of source 1;
                // target 0 has c = -0.25, which the clamps turn into source 0 alone.
                float c = (static_cast<float>(o) + 0.5f) * k - 0.5f;
                int a = std::clamp(static_cast<int>(std::floor(c)), 0, n - 1);
                int b = std::min(a + 1, n - 1);
                float t = Clamp(c - static_cast<float>(a), 0, 1);
                for (int ch = 0; ch < 4; ++ch) {
                    acc[ch] = at(a, line, ch) * (1 - t) + at(b, line, ch) * t;
                }
                total = 1;
            }
            int x = horizontal ? o : line, y = horizontal ? line : o;
            for (int ch = 0; ch < 4; ++ch) {
                out[(static_cast<size_t>(y) * outW + x) * 4 + ch] = total > 0 ? acc[ch] / total : 0;
            }
        }
    }
    return out;
}

// A premultiplied picture scaled to `tw` x `th`, so its edges keep no dark fringe.
std::vector<float> Resample(const std::vector<float>& src, int sw, int sh, int tw, int th) {
    // The width is done first, so the second pass must be told the new width tw together with the
    // old height sh.
    return ResamplePass(ResamplePass(src, sw, sh, tw, true), tw, sh, th, false);
}

} // namespace

// Takes a straight colour and lays it over the premultiplied pixel: half-clear red on an empty
// pixel stores 0.5, 0, 0, 0.5. Points off the canvas are ignored, so callers may paint past its
// edge.
void PicturePainter::Canvas::Blend(int x, int y, float r, float g, float b, float a) {
    if (x < 0 || y < 0 || x >= width || y >= height || a <= 0) {
        return;
    }
    float* p = &px[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = r * a + p[0] * (1 - a);
    p[1] = g * a + p[1] * (1 - a);
    p[2] = b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

// Gives a null pointer when SDL cannot create the surface, which the paint methods pass on to
// their callers.
SurfacePtr PicturePainter::Canvas::ToSurface() const {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        return surface;
    }
    SDL_LockSurface(surface.get());
    WriteRows(surface.get(), 0);
    SDL_UnlockSurface(surface.get());
    return surface;
}

// Writes the canvas into the surface from firstRow down. The surface must be locked, hold ARGB8888
// pixels and be at least as wide as the canvas, because only the rows are checked against its
// size.
void PicturePainter::Canvas::WriteRows(SDL_Surface* surface, int firstRow) const {
    for (int y = 0; y < height && firstRow + y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(firstRow + y) * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const float* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            float a = Clamp(p[3], 0, 1);
            auto channel = [a](float v) {
                // Undoes the premultiplication: a stored 0.25 with alpha 0.5 is a straight 0.5 and
                // becomes 128. Fully clear pixels are written as zero instead of dividing by zero.
                return static_cast<Uint32>(std::lround(Clamp(a > 0 ? v / a : 0, 0, 1) * 255));
            };
            row[x] = (static_cast<Uint32>(std::lround(a * 255)) << 24) | (channel(p[0]) << 16) |
                     (channel(p[1]) << 8) | channel(p[2]);
        }
    }
}

// Places one primitive in the box at x0, y0 of size w by h; its coordinates are fractions of that
// box. The recolour reaches the fill colours of primitives marked for it, while the border keeps
// its own colour.
void PaintPrimitive(PicturePainter::Canvas& canvas, const SpriteManifest::Primitive& p, float x0, float y0,
                    float w, float h, Color recolor, float alpha) {
    using Kind = SpriteManifest::Primitive::Kind;
    // Radius and border width are fractions of the shorter side, so corners stay circular in a
    // long box: radius 0.2 in a 200 by 100 box is 20 pixels.
    float unit = std::min(w, h);
    float X0 = x0 + p.x0 * w, Y0 = y0 + p.y0 * h, X1 = x0 + p.x1 * w, Y1 = y0 + p.y1 * h;
    std::vector<Vector2> pts;
    if (p.kind == Kind::Polygon) {
        // A polygon's bounds come from its points. Starting them inside out makes the first point
        // set all four, and without points the loops below have no pixels to visit.
        X0 = Y0 = 1e9f;
        X1 = Y1 = -1e9f;
        for (const auto& q : p.points) {
            pts.push_back({x0 + q.x * w, y0 + q.y * h});
            X0 = std::min(X0, pts.back().x);
            Y0 = std::min(Y0, pts.back().y);
            X1 = std::max(X1, pts.back().x);
            Y1 = std::max(Y1, pts.back().y);
        }
    }
    float radius = p.radius * unit, border = p.borderWidth * unit;
    Color top = p.recolor ? Multiply(p.color, recolor) : p.color;
    Color bottom = p.bottomColor ? (p.recolor ? Multiply(*p.bottomColor, recolor) : *p.bottomColor) : top;
    // One pixel more on each side catches the half-covered edge pixels; clipping to the canvas
    // keeps the loops short for shapes that stick out.
    int ix0 = std::max(0, static_cast<int>(std::floor(X0)) - 1);
    int iy0 = std::max(0, static_cast<int>(std::floor(Y0)) - 1);
    int ix1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(X1)) + 1);
    int iy1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(Y1)) + 1);
    for (int y = iy0; y <= iy1; ++y) {
        float py = static_cast<float>(y) + 0.5f;
        // The gradient runs over the shape's own height, not the canvas's, and is sampled at pixel
        // centres.
        float t = Y1 > Y0 ? Clamp((py - Y0) / (Y1 - Y0), 0, 1) : 0;
        Color fill = Mix(top, bottom, t);
        for (int x = ix0; x <= ix1; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            float d = p.kind == Kind::RoundRect ? RoundRectDistance(px, py, X0, Y0, X1, Y1, radius)
                      : p.kind == Kind::Ellipse ? EllipseDistance(px, py, X0, Y0, X1, Y1)
                                                : PolygonDistance(px, py, pts);
            float outer = Coverage(d);
            if (outer <= 0) {
                continue;
            }
            if (border > 0) {
                // The border colour is laid under the whole shape and the fill goes on top, pulled
                // in by the border width. The smooth inner edge thus blends into the border and
                // not into what lies behind the shape.
                canvas.Blend(x, y, p.borderColor.r, p.borderColor.g, p.borderColor.b,
                             outer * p.borderColor.a * alpha);
                float inner = Coverage(d + border);
                canvas.Blend(x, y, fill.r, fill.g, fill.b, inner * fill.a * alpha);
            } else {
                canvas.Blend(x, y, fill.r, fill.g, fill.b, outer * fill.a * alpha);
            }
        }
    }
}

void ApplyLook(PicturePainter::Canvas& canvas, PictureLook look) {
    if (look == PictureLook::Normal) {
        return;
    }
    for (size_t i = 0; i < canvas.px.size(); i += 4) {
        float* p = &canvas.px[i];
        // Colour is premultiplied, so darkening it needs no look at alpha, and the outline stays
        // as solid as before.
        if (look == PictureLook::Pressed) {
            p[0] *= 0.8f;
            p[1] *= 0.8f;
            p[2] *= 0.8f;
        } else {
            float l = 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
            float a = p[3];
            // The constant lift is scaled by alpha to stay valid as premultiplied colour. Opaque
            // white gives 0.55 + 0.38 = 0.93.
            float grey = l * 0.55f + 0.38f * a;
            // Colour and alpha are both cut to 0.8, so the picture fades without changing its
            // straight colour: 0.744 over 0.8 is still 0.93.
            p[0] = p[1] = p[2] = grey * 0.8f;
            p[3] = a * 0.8f;
        }
    }
}

// Starts SDL_ttf only when it is not running yet and remembers that, so the destructor shuts down
// no more than was started here. Without the emoji font the painter still works: shapes are drawn
// and emoji layers are left out.
PicturePainter::PicturePainter(const SpriteManifest& manifest) : _manifest(manifest) {
    if (!TTF_WasInit()) {
        _ttfStarted = TTF_Init() == 0;
    }
    _emoji = TTF_OpenFont(EmojiFontPath, EmojiStrikeSize);
    if (!_emoji) {
        Log::Error(std::string("Cannot open the emoji font ") + EmojiFontPath + ": " + TTF_GetError());
    }
}

PicturePainter::~PicturePainter() {
    // The font has to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    if (_emoji) {
        TTF_CloseFont(_emoji);
    }
    if (_ttfStarted) {
        TTF_Quit();
    }
}

// Resampling averages neighbouring pixels, which is only right for colour weighted by alpha, so
// the kept straight pixels are converted first.
std::vector<float> PicturePainter::Glyph::Premultiplied() const {
    std::vector<float> px(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        const Uint32 v = argb[i];
        float a = static_cast<float>(v >> 24) / 255.0f;
        float* p = &px[i * 4];
        p[0] = static_cast<float>((v >> 16) & 0xFF) / 255.0f * a;
        p[1] = static_cast<float>((v >> 8) & 0xFF) / 255.0f * a;
        p[2] = static_cast<float>(v & 0xFF) / 255.0f * a;
        p[3] = a;
    }
    return px;
}

// Gives the cropped picture of an emoji, drawn on first use, or null when there is none.
const PicturePainter::Glyph* PicturePainter::GlyphOf(const std::string& emoji) {
    if (auto it = _glyphs.find(emoji); it != _glyphs.end()) {
        return it->second.width > 0 ? &it->second : nullptr;
    }
    // The entry is made before drawing, so a failure stays behind with width 0. Later calls find
    // it and return null at once, without drawing or logging again.
    Glyph& glyph = _glyphs[emoji];
    if (!_emoji) {
        return nullptr;
    }
    // HarfBuzz (inside SDL_ttf) joins sequences with joiners and skin-tone modifiers.
    TTF_SetFontDirection(_emoji, TTF_DIRECTION_LTR);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(_emoji, emoji.c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn) {
        Log::Warning("The emoji font cannot draw " + emoji);
        return nullptr;
    }
    // A fixed format lets the code below read a pixel as one 32-bit value with alpha in the top
    // byte.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (!argb) {
        return nullptr;
    }
    SDL_LockSurface(argb);
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch)[x];
    };
    // The bounds start inside out, so a picture with no visible pixel leaves x1 below x0 and is
    // recognised as empty further down.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            // Pixels with alpha 8 or less do not count for the crop, so a faint haze cannot make
            // the picture larger, and so smaller once scaled to its layer.
            if ((pixel(x, y) >> 24) > 8) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 >= x0 && y1 >= y0) {
        glyph.width = x1 - x0 + 1;
        glyph.height = y1 - y0 + 1;
        glyph.argb.resize(static_cast<size_t>(glyph.width) * glyph.height);
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                glyph.argb[static_cast<size_t>(y) * glyph.width + x] = pixel(x + x0, y + y0);
            }
        }
    } else {
        Log::Warning("The emoji font has no picture for " + emoji);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return glyph.width > 0 ? &glyph : nullptr;
}

void PicturePainter::PaintShape(Canvas& canvas, const std::vector<SpriteManifest::Primitive>& shape, float x0,
                                float y0, float w, float h, Color recolor, float alpha) {
    // Order matters: later primitives cover earlier ones.
    for (const auto& p : shape) {
        PaintPrimitive(canvas, p, x0, y0, w, h, recolor, alpha);
    }
}

void PicturePainter::PaintEmoji(Canvas& canvas, const SpriteManifest::Layer& layer) {
    const Glyph* glyph = GlyphOf(layer.emoji);
    if (!glyph) {
        return;
    }
    float unit = static_cast<float>(std::min(canvas.width, canvas.height));
    float size = std::max(1.0f, layer.scale * unit);
    // The emoji's longer side becomes layer.scale times the canvas's shorter side, keeping its
    // proportions. On a 200 by 100 canvas with scale 0.8, a 128 by 64 glyph has k = 80 / 128 =
    // 0.625 and ends up 80 by 40.
    float k = size / static_cast<float>(std::max(glyph->width, glyph->height));
    int tw = std::max(1, static_cast<int>(std::lround(static_cast<float>(glyph->width) * k)));
    int th = std::max(1, static_cast<int>(std::lround(static_cast<float>(glyph->height) * k)));
    std::vector<float> small = Resample(glyph->Premultiplied(), glyph->width, glyph->height, tw, th);
    if (!layer.tint.empty() || layer.alpha < 1) {
        for (size_t i = 0; i < small.size(); i += 4) {
            float a = small[i + 3];
            if (a <= 0) {
                continue;
            }
            // Tints work on straight colour, so alpha is divided out first and multiplied back in
            // below, together with the layer's own alpha. The alpha that Tinted returns is not
            // used.
            Color c = Tinted({small[i] / a, small[i + 1] / a, small[i + 2] / a, 1}, layer.tint);
            float na = a * layer.alpha;
            small[i] = Clamp(c.r, 0, 1) * na;
            small[i + 1] = Clamp(c.g, 0, 1) * na;
            small[i + 2] = Clamp(c.b, 0, 1) * na;
            small[i + 3] = na;
        }
    }
    // Layer offsets are fractions of the canvas counted from its centre: x = 0.25 on a width of
    // 200 puts the emoji's centre at 150.
    float cx = static_cast<float>(canvas.width) * (0.5f + layer.x);
    float cy = static_cast<float>(canvas.height) * (0.5f + layer.y);
    float rad = layer.turn * 3.14159265f / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    float halfW = static_cast<float>(tw) / 2, halfH = static_cast<float>(th) / 2;
    // Half the diagonal reaches the corners at any angle; the 2 extra pixels leave room for the
    // smooth edge.
    float reach = std::sqrt(halfW * halfW + halfH * halfH) + 2;
    int ix0 = std::max(0, static_cast<int>(cx - reach));
    int ix1 = std::min(canvas.width - 1, static_cast<int>(cx + reach));
    int iy0 = std::max(0, static_cast<int>(cy - reach));
    int iy1 = std::min(canvas.height - 1, static_cast<int>(cy + reach));
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            // Turned clockwise on screen: undo the turn to find the picture's point.
            float lx = dx * c + dy * s, ly = -dx * s + dy * c;
            float u = lx + halfW, v = ly + halfH;
            // Mirrored in the emoji's own coordinates, after the turn is undone, so a flipped
            // emoji still turns clockwise.
            if (layer.flip) {
                u = static_cast<float>(tw) - u;
            }
            // Bilinear; outside the picture is clear.
            u -= 0.5f;
            // The half pixel makes whole numbers fall on pixel centres: v = 3.5 becomes 3 with
            // fraction 0, so an emoji that is not turned and lies on the pixel grid is copied
            // exactly.
            v -= 0.5f;
            int a = static_cast<int>(std::floor(u)), b = static_cast<int>(std::floor(v));
            float fu = u - static_cast<float>(a), fv = v - static_cast<float>(b);
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < 2; ++sy) {
                for (int sx = 0; sx < 2; ++sx) {
                    int qx = a + sx, qy = b + sy;
                    if (qx < 0 || qy < 0 || qx >= tw || qy >= th) {
                        continue;
                    }
                    float wgt = (sx ? fu : 1 - fu) * (sy ? fv : 1 - fv);
                    const float* q = &small[(static_cast<size_t>(qy) * tw + qx) * 4];
                    for (int ch = 0; ch < 4; ++ch) {
                        sum[ch] += q[ch] * wgt;
                    }
                }
            }
            if (sum[3] <= 0) {
                continue;
            }
            float* d = &canvas.px[(static_cast<size_t>(y) * canvas.width + x) * 4];
            for (int ch = 0; ch < 4; ++ch) {
                // The sample is already premultiplied, so it is added directly; Blend would
                // multiply it by alpha a second time.
                d[ch] = sum[ch] + d[ch] * (1 - sum[3]);
            }
        }
    }
}

// Paints the layers from first to last, a layer with a shape name counting as a shape even if it
// names an emoji too. A shape the manifest lacks is skipped and the rest is still painted. The
// recolour goes to shapes only; emoji have their layer's tint.
SurfacePtr PicturePainter::PaintEntry(const SpriteManifest::Entry& entry, int width, int height, Color recolor,
                                      PictureLook look) {
    Canvas canvas(std::max(1, width), std::max(1, height));
    for (const auto& layer : entry.layers) {
        if (!layer.shape.empty()) {
            const auto* shape = _manifest.FindShape(layer.shape);
            if (!shape) {
                continue;
            }
            float w = static_cast<float>(canvas.width) * layer.scale;
            float h = static_cast<float>(canvas.height) * layer.scale;
            // Shapes scale with each side of the canvas and stay centred on their offset: width
            // 100, scale 0.5 and x = 0.1 give 60 - 25 = 35 as the left edge.
            float x0 = static_cast<float>(canvas.width) * (0.5f + layer.x) - w / 2;
            float y0 = static_cast<float>(canvas.height) * (0.5f + layer.y) - h / 2;
            PaintShape(canvas, *shape, x0, y0, w, h, recolor, layer.alpha);
        } else if (!layer.emoji.empty()) {
            PaintEmoji(canvas, layer);
        }
    }
    ApplyLook(canvas, look);
    return canvas.ToSurface();
}

SurfacePtr PicturePainter::PaintPanel(const SpriteManifest::Style& style, float scale, PictureLook look,
                                      int& inset) {
    float r = style.radius * scale, bw = style.borderWidth * scale, sh = style.shadow * scale,
          lip = style.lip * scale;
    // The inset has room for the corner or border, the shadow, the lip and 2 spare pixels, and the
    // canvas adds a 2-pixel middle between two insets. Radius 12, border 3, shadow 4 and lip 5 at
    // scale 1 give 12 + 4 + 5 + 2 = 23, a panel of 48 by 48.
    inset = static_cast<int>(std::ceil(std::max(r, bw) + sh + lip + 2));
    int size = inset * 2 + 2;
    Canvas canvas(size, size);
    float S = static_cast<float>(size);
    if (sh > 0 && style.shadowAlpha > 0) {
        float soft = std::max(1.0f, sh * 0.6f);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // The shadow's box starts sh lower than the body and is slightly narrower, so it
                // shows mainly below the panel. It is painted first for the body to cover it.
                float d = RoundRectDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, sh * 0.25f,
                                            sh, S - sh * 0.25f, S, r);
                // Like Coverage but with a ramp soft pixels wide: with soft at 6 the shadow goes
                // from full 3 pixels inside its edge to nothing 3 pixels outside.
                float a = Clamp(0.5f - d / soft, 0, 1);
                canvas.Blend(x, y, 0.1f, 0.05f, 0.0f, a * style.shadowAlpha);
            }
        }
    }
    float bodyBottom = S - sh;
    SpriteManifest::Primitive body;
    // Primitives take fractions of their box, so pixel sizes are divided by S here and
    // PaintPrimitive multiplies them back.
    body.y1 = bodyBottom / S;
    body.radius = r / S;
    body.borderWidth = bw / S;
    body.borderColor = style.border;
    Color lower = style.fillBottom.value_or(style.fill);
    // With a lip the body is painted in the lip's colour and the face below covers its upper part;
    // without one the body itself is the face.
    body.color = lip > 0 ? lower : style.fill;
    PaintPrimitive(canvas, body, 0, 0, S, S, Color::White(), 1);
    if (lip > 0) {
        // The button's face above its darker lip.
        SpriteManifest::Primitive face;
        face.x0 = bw / S;
        face.y0 = bw / S;
        face.x1 = 1 - bw / S;
        // The lip's height is left uncovered above the bottom border: in the 48-pixel example the
        // body ends at 44 and the face at 44 - 3 - 5 = 36.
        face.y1 = (bodyBottom - bw - lip) / S;
        // Taking the border off the radius keeps the face's corners concentric with the panel's
        // outline.
        face.radius = std::max(0.0f, r - bw) / S;
        face.color = style.fill;
        PaintPrimitive(canvas, face, 0, 0, S, S, Color::White(), 1);
    }
    if (style.gloss > 0) {
        SpriteManifest::Primitive shine;
        float m = bw + 3 * scale;
        shine.x0 = m / S;
        shine.y0 = m / S;
        shine.x1 = 1 - m / S;
        // The highlight is half a corner radius high, but no less than 3 pixels, so it remains
        // visible on panels with sharp corners.
        shine.y1 = (m + std::max(3.0f, r * 0.5f)) / S;
        shine.radius = std::max(0.0f, r - m) / S;
        shine.color = {1, 1, 1, style.gloss};
        PaintPrimitive(canvas, shine, 0, 0, S, S, Color::White(), 1);
    }
    ApplyLook(canvas, look);
    return canvas.ToSurface();
}

SurfacePtr PicturePainter::PaintPage(const SpriteManifest::Style& style, int width, int height) {
    // Painted in strips of rows (each row's pixels depend on that row alone), so a page the
    // size of the screen never needs a float canvas of the whole screen.
    constexpr int StripRows = 64;
    const int fullWidth = std::max(1, width), fullHeight = std::max(1, height);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, fullWidth, fullHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        return surface;
    }
    float W = static_cast<float>(fullWidth), H = static_cast<float>(fullHeight);
    std::vector<SpriteManifest::Style::Band> bands = style.bands;
    // A style without bands is painted as a single one from its fill colours, so the loop below
    // handles both cases.
    if (bands.empty()) {
        SpriteManifest::Style::Band all;
        all.color = style.fill;
        all.bottomColor = style.fillBottom;
        bands.push_back(all);
    }
    Canvas canvas(fullWidth, std::min(fullHeight, StripRows));
    SDL_LockSurface(surface.get());
    for (int s0 = 0; s0 < fullHeight; s0 += StripRows) {
        const int s1 = std::min(fullHeight, s0 + StripRows);
        // The canvas is used again for the next strip, and Blend mixes with what is there, so the
        // previous strip must be wiped first.
        std::fill(canvas.px.begin(), canvas.px.end(), 0.0f);
        for (const auto& band : bands) {
            // Rounding outwards leaves no gap between touching bands: on 100 rows a border at
            // 0.333 ends one band at row 34 and starts the next at 33, and the later band paints
            // over the shared row.
            int y0 = std::clamp(static_cast<int>(std::floor(band.from * H)), 0, fullHeight);
            int y1 = std::clamp(static_cast<int>(std::ceil(band.to * H)), y0, fullHeight);
            float tile = band.tiles > 0 ? W / band.tiles : 0;
            float plank = band.stripes > 0 ? W / band.stripes : 0;
            // The line colour's alpha serves as the strength of the mix below, so the colour mixed
            // in is itself opaque.
            Color line{band.lineColor.r, band.lineColor.g, band.lineColor.b, 1};
            // Rows are counted on the page, and just this loop's range is cut to the strip.
            // Gradient and pattern therefore run on across strips without a seam.
            for (int y = std::max(y0, s0); y < std::min(y1, s1); ++y) {
                // Dividing by one less than the row count lets the last row reach the bottom
                // colour exactly; a band of one row keeps the top colour and avoids a division by
                // zero.
                float t = y1 > y0 + 1 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0 - 1) : 0;
                Color c = Mix(band.color, band.bottomColor.value_or(band.color), t);
                for (int x = 0; x < canvas.width; ++x) {
                    Color p = c;
                    if (tile > 0) {
                        int tx = static_cast<int>(static_cast<float>(x) / tile);
                        // The row uses the same tile size as the column, which makes the tiles
                        // square, and counts from the band's top. A width of 1080 with 6 tiles
                        // gives squares of 180 pixels.
                        int ty = static_cast<int>(static_cast<float>(y - y0) / tile);
                        if ((tx + ty) % 2 == 1) {
                            p = Mix(p, line, band.lineColor.a);
                        }
                        float fx = std::fmod(static_cast<float>(x), tile);
                        float fy = std::fmod(static_cast<float>(y - y0), tile);
                        if (fx < 2 || fy < 2) {
                            p = Mix(p, line, band.lineColor.a * 1.5f);
                        }
                    }
                    if (plank > 0 && std::fmod(static_cast<float>(x), plank) < 1.5f) {
                        p = Mix(p, line, band.lineColor.a);
                    }
                    // Mixing in the opaque line colour raised alpha as well; this restores the
                    // band's own.
                    p.a = c.a;
                    canvas.Blend(x, y - s0, p.r, p.g, p.b, p.a);
                }
            }
            // A soft shadow under the top edge of every band but the first.
            if (band.from > 0) {
                for (int y = std::max(y0, s0); y < std::min({fullHeight, y0 + 10, s1}); ++y) {
                    // Fades over 10 rows from 0.22 at the band's top edge; five rows down it is
                    // 0.11.
                    float a = 0.22f * (1 - static_cast<float>(y - y0) / 10.0f);
                    for (int x = 0; x < canvas.width; ++x) {
                        canvas.Blend(x, y - s0, 0, 0, 0, a);
                    }
                }
            }
        }
        canvas.WriteRows(surface.get(), s0); // the last strip's rows past the page are left out
    }
    SDL_UnlockSurface(surface.get());
    return surface;
}

// Paints a bordered light grey box that needs neither the manifest nor the emoji font. Radius and
// border follow the shorter side: 100 by 50 gives a radius of 10 and a border of 2.5 pixels.
SurfacePtr PicturePainter::PaintNeutral(int width, int height) {
    Canvas canvas(std::max(1, width), std::max(1, height));
    SpriteManifest::Primitive p;
    p.radius = 0.2f;
    p.color = {0.82f, 0.82f, 0.82f, 0.9f};
    p.borderWidth = 0.05f;
    p.borderColor = {0.6f, 0.6f, 0.6f, 0.9f};
    PaintPrimitive(canvas, p, 0, 0, static_cast<float>(canvas.width), static_cast<float>(canvas.height),
                   Color::White(), 1);
    return canvas.ToSurface();
}

} // namespace engine::sdl
