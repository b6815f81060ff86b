/*
 * Draws ARGB pictures into a software surface, blending only where a pixel is partly see-through
 * or the whole picture is faded. From and Over both set the size, stride and first-row pointer and
 * then have CutIntoRuns sort each row by alpha, so DrawInto can walk the runs without looking at
 * clear pixels. The runs are cut once, so a later change of the pixels' alpha would not be
 * noticed. DrawInto leaves the image as it is and takes the target to be ARGB8888 without
 * checking.
 */
#include "engine/sdl/SpanImage.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>
#include <memory>

namespace engine::sdl {

std::unique_ptr<SpanImage> SpanImage::From(SDL_Surface* surface) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return nullptr;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return nullptr;
    }
    auto image = std::make_unique<SpanImage>();
    image->_width = surface->w;
    image->_height = surface->h;
    // The copy has no padding between rows, so its stride is the width. The surface's pitch may be
    // larger, which is why the rows are copied one by one.
    image->_stride = static_cast<size_t>(surface->w);
    image->_own.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        std::memcpy(&image->_own[static_cast<size_t>(y) * image->_stride],
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                    static_cast<size_t>(surface->w) * sizeof(uint32_t));
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    image->_pixels = image->_own.data();
    image->CutIntoRuns();
    return image;
}

std::unique_ptr<SpanImage> SpanImage::Over(const uint32_t* pixels, int pitch, int width, int height) {
    // Rows are stepped through in whole pixels, so a pitch that is not a multiple of 4 has no
    // stride to match it, and one below width * 4 would make rows overlap.
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 4 || pitch % 4 != 0) {
        return nullptr;
    }
    auto image = std::make_unique<SpanImage>();
    image->_width = width;
    image->_height = height;
    image->_stride = static_cast<size_t>(pitch / 4);
    image->_pixels = pixels;
    image->CutIntoRuns();
    return image;
}

// Alphas of 0, 0, 255, 255, 128 give two runs, {2, 2, Solid} and {4, 1, Blend}; the clear pixels
// remain only as the gap before x = 2. The results are appended, so this runs once per image.
void SpanImage::CutIntoRuns() {
    _rowStarts.reserve(static_cast<size_t>(_height) + 1);
    for (int y = 0; y < _height; ++y) {
        const uint32_t* row = _pixels + static_cast<size_t>(y) * _stride;
        _rowStarts.push_back(_runs.size());
        int x = 0;
        while (x < _width) {
            const uint32_t alpha = row[x] >> 24;
            const Kind kind = alpha == 0 ? Kind::Clear : alpha == 255 ? Kind::Solid : Kind::Blend;
            int end = x + 1;
            while (end < _width) {
                const uint32_t a = row[end] >> 24;
                if ((a == 0 ? Kind::Clear : a == 255 ? Kind::Solid : Kind::Blend) != kind) {
                    break;
                }
                ++end;
            }
            if (kind != Kind::Clear) {
                _runs.push_back({x, end - x, kind});
            }
            x = end;
        }
    }
    // The closing entry lets DrawInto find the end of the last row the same way as that of the
    // others. A wholly clear row has two equal entries and so no runs.
    _rowStarts.push_back(_runs.size());
    _runs.shrink_to_fit();
}

#ifdef __SSE2__
namespace {
// Two pixels' channels in 16-bit lanes, source over below by the source's own alpha:
// c = (s * a + d * (255 - a) + 128), then (c + (c >> 8)) >> 8; the alpha lane blends 255.
// With a fade (`fade` < 255 in every lane) the source's alpha is first scaled as
// (a * fade + 127) / 255, the division exact: floor(x / 255) = (x + 1 + ((x + 1) >> 8)) >> 8.
inline __m128i BlendLanes(__m128i source, __m128i below, __m128i fade, bool faded) {
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    if (faded) {
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(alpha, fade), _mm_set1_epi16(128)); // + 127, + 1
        alpha = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    }
    // _mm_set_epi16 takes the highest lane first, so the 0 and the 255 fall on the alpha lanes, 3
    // and 7.
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i opaqueLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i painted = _mm_or_si128(_mm_and_si128(source, colourLanes), opaqueLanes);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    // The largest sum, 255 * 255 + 128 = 65153, still fits an unsigned 16-bit lane, and the
    // correction adds at most 254 more.
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(painted, alpha), _mm_mullo_epi16(below, keep)),
                                      _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
}
} // namespace
#endif

void SpanImage::DrawInto(SDL_Surface* target, int x, int y, const SDL_Rect& clip, uint8_t alpha) const {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i fade = _mm_set1_epi16(static_cast<short>(alpha));
#endif
    SDL_Rect bounds{0, 0, target->w, target->h};
    SDL_Rect area{x, y, _width, _height};
    if (!SDL_IntersectRect(&bounds, &clip, &bounds) || !SDL_IntersectRect(&area, &bounds, &area)) {
        return;
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
        return;
    }
    // Divides two channels at once, one in each 16-bit half, with rounding. Neither half can carry
    // into the other, as each product sum is at most 255 * 255.
    auto div255 = [](uint32_t v) {
        v += 0x00800080u;
        return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    // A picture 40 wide drawn at x = -10 has area.x = 0 and area.w = 30, so its columns 10 to 39
    // are drawn.
    const int left = area.x - x, right = area.x + area.w - x;  // in picture columns
    for (int row = area.y - y; row < area.y + area.h - y; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                static_cast<ptrdiff_t>(row + y) * target->pitch) + x;
        const uint32_t* in = _pixels + static_cast<size_t>(row) * _stride;
        for (size_t r = _rowStarts[static_cast<size_t>(row)]; r < _rowStarts[static_cast<size_t>(row) + 1]; ++r) {
            const Run& run = _runs[r];
            const int from = std::max(run.x, left), to = std::min(run.x + run.length, right);
            if (from >= to) {
                continue;
            }
            // A faded solid run cannot be copied: its pixels become part-clear and take the
            // blending path below.
            if (run.kind == Kind::Solid && alpha == 255) {
                std::memcpy(out + from, in + from, static_cast<size_t>(to - from) * sizeof(uint32_t));
                continue;
            }
            int i = from;
#ifdef __SSE2__
            {
                // Four pixels at a time, each channel in a 16-bit lane (memory order B, G, R, A),
                // with the same arithmetic as the loop below, so the pixels are the same.
                const bool faded = alpha != 255;
                for (; i + 4 <= to; i += 4) {
                    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                    const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
                    const __m128i low =
                        BlendLanes(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(below, zero), fade, faded);
                    const __m128i high =
                        BlendLanes(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(below, zero), fade, faded);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
                }
            }
#endif
            // Finishes the 0 to 3 pixels left over from the groups of four, or does the whole run
            // where SSE2 is missing.
            for (; i < to; ++i) {
                const uint32_t s = in[i], d = out[i];
                // A pixel alpha of 200 under a fade of 128 gives (25600 + 127) / 255 = 100,
                // leaving 155 for the target.
                const uint32_t a = alpha == 255 ? s >> 24 : ((s >> 24) * alpha + 127) / 255, keep = 255u - a;
                const uint32_t rb = div255((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * keep);
                // The source's alpha is replaced by 255 before weighting, so the result is a plus
                // what the target keeps: 128 over a clear pixel stays 128, and over an opaque one
                // it gives 255.
                const uint32_t ag = div255(((((s >> 8) & 0x000000FFu) | 0x00FF0000u)) * a + ((d >> 8) & 0x00FF00FFu) * keep);
                out[i] = rb | (ag << 8);
            }
        }
    }
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
}

} // namespace engine::sdl
