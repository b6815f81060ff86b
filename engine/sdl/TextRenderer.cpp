/*
 * Turns a UTF-8 string and a style into white glyph surfaces, or only into a size. BreakLines cuts
 * the text into lines, LayoutLine turns each line into measured pieces of one font and direction,
 * and Render draws those pieces from left to right on a common baseline. BreakLines measures its
 * candidates through LayoutLine as well, so wrapping and drawing agree on widths. Direction and
 * script are state kept on the TTF_Font itself, so Prepare has to run before each measuring or
 * drawing call.
 */
#include "engine/sdl/TextRenderer.h"

#include <algorithm>

#include "engine/sdl/BidiText.h"

namespace engine::sdl {
namespace {

// Characters any font may stand in for: spaces and invisible format characters.
bool IsNeutralFiller(char32_t c) {
    return c == U' ' || c == 0x00A0 || c == 0x200C || c == 0x200D || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A font without a glyph for a filler still counts as providing it, so a space or joiner alone
// never forces a change of font.
bool Provides(TTF_Font* font, char32_t c) {
    return IsNeutralFiller(c) || TTF_GlyphIsProvided32(font, c) != 0;
}

// Keeps the stronger alpha of each pixel: the glyphs are all white, so overlapping
// pieces (kerned edges, outline margins) never punch holes in each other.
void CompositeMax(SDL_Surface* src, SDL_Surface* dst, int dx, int dy) {
    // A source already in ARGB8888 is read in place and stays the caller's to free; only a
    // converted copy is freed here.
    SDL_Surface* converted = src;
    if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted) {
            return;
        }
    }
    SDL_LockSurface(converted);
    SDL_LockSurface(dst);
    for (int y = 0; y < converted->h; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= dst->h) {
            continue;
        }
        // The pitch is in bytes and may exceed width * 4, so the row is found on a byte pointer
        // before the cast to pixels.
        auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(converted->pixels) +
                                                  y * converted->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < converted->w; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= dst->w) {
                continue;
            }
            // Alpha 0x80 drawn over 0x40 gives 0x80FFFFFF, and 0x40 over 0x80 gives the same, so
            // the order of the pieces does not matter.
            Uint32 a = std::max(s[x] >> 24, d[tx] >> 24);
            d[tx] = (a << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(converted);
    if (converted != src) {
        SDL_FreeSurface(converted);
    }
}

SurfacePtr NewSurface(int w, int h) {
    // At least 1x1, so a text whose lines measure zero still gets a surface and null means only
    // that the creation failed.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        // CompositeMax keeps the larger alpha, so every pixel has to start at zero.
        SDL_FillRect(s, nullptr, 0);
    }
    return SurfacePtr(s);
}

} // namespace

void TextRenderer::Prepare(TTF_Font* font, bool rightToLeft, bool arabicScript) {
    // One font can serve a right-to-left piece and then a left-to-right one; without setting both
    // values again, the second would be shaped with the first one's settings.
    TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, arabicScript ? "Arab" : "Latn");
}

TextRenderer::Metrics TextRenderer::LineMetrics(const TextStyle& style) {
    Metrics m;
    int descent = 0;
    // The metrics come from the whole font chain, not from the fonts a text happens to use, so the
    // line height does not change with the characters.
    for (TTF_Font* font : _fonts.Chain(style.font, style.pixelSize, 0, true)) {
        m.ascent = std::max(m.ascent, TTF_FontAscent(font));
        // SDL_ttf gives the descent as a negative number below the baseline, hence the sign
        // change.
        descent = std::max(descent, -TTF_FontDescent(font));
        m.lineHeight = std::max(m.lineHeight, TTF_FontLineSkip(font));
    }
    // Ascents 30 and 34, descents 8 and 12 and line skips 40 and 42 give max(42, 34 + 12) = 46, so
    // the tallest ascent and deepest descent fit in one line even when they come from different
    // fonts.
    m.lineHeight = std::max(m.lineHeight, m.ascent + descent);
    return m;
}

std::vector<TextRenderer::Piece> TextRenderer::LayoutLine(const std::string& line, const TextStyle& style,
                                                          int& width) {
    std::vector<Piece> pieces;
    width = 0;
    for (const BidiRun& run : BidiText::SplitRuns(line, style.rightToLeft)) {
        auto chain = _fonts.Chain(style.font, style.pixelSize, 0, run.arabicScript);
        if (chain.empty()) {
            break;
        }
        // One font for the whole run when one has every glyph (so the run shapes as a
        // whole), else a font per stretch of characters.
        std::vector<std::pair<TTF_Font*, std::u32string>> segments;
        auto whole = std::find_if(chain.begin(), chain.end(), [&](TTF_Font* font) {
            return std::all_of(run.text.begin(), run.text.end(),
                               [&](char32_t c) { return Provides(font, c); });
        });
        if (whole != chain.end()) {
            segments.emplace_back(*whole, run.text);
        } else {
            for (char32_t c : run.text) {
                // A filler stays with the font before it, or takes the first font at the start of
                // a run. If font A has only a and b, and font B only c and d, "ab cd" becomes "ab
                // " in A and "cd" in B.
                TTF_Font* font = segments.empty() ? chain.front() : segments.back().first;
                if (!IsNeutralFiller(c)) {
                    auto found =
                        std::find_if(chain.begin(), chain.end(), [&](TTF_Font* f) { return Provides(f, c); });
                    // A character that no font has goes to the first font, so it is still laid out
                    // rather than dropped.
                    font = found != chain.end() ? *found : chain.front();
                }
                if (segments.empty() || segments.back().first != font) {
                    segments.emplace_back(font, std::u32string());
                }
                segments.back().second.push_back(c);
            }
            if (run.rightToLeft) {
                // The segments were built in reading order, but pieces are placed from the left,
                // so the first one read must come last. The characters inside a segment keep their
                // logical order for the shaper.
                std::reverse(segments.begin(), segments.end());
            }
        }
        for (auto& [font, text] : segments) {
            Piece piece;
            piece.font = font;
            piece.utf8 = BidiText::Encode(text);
            piece.rightToLeft = run.rightToLeft;
            piece.arabicScript = run.arabicScript;
            Prepare(font, piece.rightToLeft, piece.arabicScript);
            int h = 0;
            if (TTF_SizeUTF8(font, piece.utf8.c_str(), &piece.width, &h) != 0) {
                // A piece that cannot be measured stays in the list but takes no room in the line.
                piece.width = 0;
            }
            width += piece.width;
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

std::vector<std::string> TextRenderer::BreakLines(const std::string& text, const TextStyle& style) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets a trailing line feed open one more, empty line: "a\n" gives "a" and "", and an
    // empty text gives one empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.pop_back();
        }
        if (style.wrapWidth <= 0) {
            lines.push_back(paragraph);
        } else {
            std::string current;
            size_t pos = 0;
            while (pos <= paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                std::string word =
                    paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
                // Consecutive spaces yield empty words, so "a  b" keeps both spaces, while spaces
                // at the start of a line vanish because current is still empty.
                std::string candidate = current.empty() ? word : current + " " + word;
                int w = 0;
                LayoutLine(candidate, style, w);
                // With a wrap width of 100, if "aa bb" measures 90 and "aa bb cc" 130, "aa bb" is
                // stored and "cc" starts the next line. A single word wider than the limit is not
                // split; it gets a line of its own.
                if (w > style.wrapWidth && !current.empty()) {
                    lines.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
                if (space == std::string::npos) {
                    break;
                }
                pos = space + 1;
            }
            lines.push_back(current);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

Vector2 TextRenderer::Measure(const std::string& text, const TextStyle& style) {
    if (text.empty()) {
        return {0, 0};
    }
    auto lines = BreakLines(text, style);
    int widest = 0;
    for (auto& line : lines) {
        int w = 0;
        LayoutLine(line, style, w);
        widest = std::max(widest, w);
    }
    // The width is that of the widest line, not wrapWidth, so a short text reports less than the
    // limit.
    return {static_cast<float>(widest), static_cast<float>(LineMetrics(style).lineHeight * lines.size())};
}

TextImage TextRenderer::Render(const std::string& text, const TextStyle& style) {
    TextImage image;
    if (text.empty()) {
        return image;
    }
    Metrics metrics = LineMetrics(style);
    auto lines = BreakLines(text, style);
    std::vector<std::vector<Piece>> laidOut;
    std::vector<int> widths;
    int widest = 0;
    for (auto& line : lines) {
        int w = 0;
        laidOut.push_back(LayoutLine(line, style, w));
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    const int pad = std::max(0, style.outline);
    // A widest line of 200 with an outline of 3 gives 206; two lines of 46 give a height of 98.
    image.width = widest + 2 * pad;
    image.height = metrics.lineHeight * static_cast<int>(lines.size()) + 2 * pad;
    image.lines = static_cast<int>(lines.size());
    image.fill = NewSurface(image.width, image.height);
    if (pad > 0) {
        image.outline = NewSurface(image.width, image.height);
    }
    if (!image.fill || (pad > 0 && !image.outline)) {
        // If either surface is missing the caller gets an empty image, never a fill without its
        // requested outline.
        return TextImage{};
    }
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < laidOut.size(); ++i) {
        int x = 0;
        if (style.alignment == TextAlignment::Center) {
            // Lines are aligned within the widest line: with 200 and 120, the shorter starts at 40
            // when centred and at 80 when right-aligned.
            x = (widest - widths[i]) / 2;
        } else if (style.alignment == TextAlignment::Right) {
            x = widest - widths[i];
        }
        int baseline = static_cast<int>(i) * metrics.lineHeight + metrics.ascent;
        for (const Piece& piece : laidOut[i]) {
            Prepare(piece.font, piece.rightToLeft, piece.arabicScript);
            // SDL_ttf puts the baseline one font ascent below the surface's top, so a font with
            // ascent 30 in a line with ascent 34 starts 4 pixels lower.
            int top = baseline - TTF_FontAscent(piece.font);
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(piece.font, piece.utf8.c_str(), white)) {
                CompositeMax(glyphs, image.fill.get(), x + pad, top + pad);
                SDL_FreeSurface(glyphs);
            }
            if (pad > 0) {
                // The same font at the same size with an outline: its glyphs are `pad`
                // wider on every side.
                TTF_Font* outlined = _fonts.Outlined(piece.font, pad);
                if (outlined) {
                    Prepare(outlined, piece.rightToLeft, piece.arabicScript);
                    if (SDL_Surface* ring = TTF_RenderUTF8_Blended(outlined, piece.utf8.c_str(), white)) {
                        // No pad is added here: the ring's surface already holds that margin,
                        // which puts its glyphs exactly behind the fill drawn at x + pad.
                        CompositeMax(ring, image.outline.get(), x, top);
                        SDL_FreeSurface(ring);
                    }
                }
            }
            // The advance is the width without the outline, the same one LayoutLine summed, so the
            // pieces end at the line's measured width.
            x += piece.width;
        }
    }
    return image;
}

} // namespace engine::sdl
