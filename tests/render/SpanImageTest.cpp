// A picture drawn by its runs straight into a software target lands exactly as SDL's own
// blended copy would: clear pixels leave the target, solid ones replace it, soft ones
// blend; and nothing is written outside the clip.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/sdl/SpanImage.h"

namespace {

using engine::sdl::SpanImage;

// The caller owns the surface and must free it. Four bytes a pixel are what Pixel relies on.
SDL_Surface* Surface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }

// Returns a reference, so it serves for reading and writing alike. Rows are found by pitch, which
// counts bytes and may exceed w * 4. Coordinates are not checked.
uint32_t& Pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// A disc with a soft rim on a clear ground, in varied colours.
SDL_Surface* Picture(int size) {
    SDL_Surface* picture = Surface(size, size);
    // Pixel centres run from 0 to size - 1, so the middle of a 40-pixel picture is 19.5 and the
    // disc is symmetric.
    const float middle = (static_cast<float>(size) - 1) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - middle, dy = static_cast<float>(y) - middle;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float edge = static_cast<float>(size) / 2 - 4;
            // For size 40 the disc is solid below distance 16 and clear beyond 20, with alpha
            // falling evenly between: at 18 it is 255 * 2 / 4, cut to 127. Clear pixels keep a
            // colour too, so one copied by mistake would show up.
            const uint32_t a = d < edge ? 255u : d > edge + 4 ? 0u : static_cast<uint32_t>(255 * (edge + 4 - d) / 4);
            Pixel(picture, x, y) = (a << 24) | (static_cast<uint32_t>(x * 7 % 256) << 16) |
                                   (static_cast<uint32_t>(y * 5 % 256) << 8) | static_cast<uint32_t>((x + y) % 256);
        }
    }
    return picture;
}

// Gives both targets the same opaque ground, whose red varies by column and blue by row, so that a
// misplaced pixel differs from its neighbours.
void Paint(SDL_Surface* target) {
    for (int y = 0; y < target->h; ++y) {
        for (int x = 0; x < target->w; ++x) {
            Pixel(target, x, y) = 0xFF000000u | (static_cast<uint32_t>(x * 3 % 256) << 16) |
                                  (static_cast<uint32_t>(200) << 8) | static_cast<uint32_t>(y % 256);
        }
    }
}

int MaxChannelDifference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // The bytes are cast to int before subtracting, because an unsigned difference below zero
        // would wrap. Alpha is compared as well.
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return most;
}

TEST(SpanImageTest, DrawsAsTheRenderersBlendedCopyWouldAndKeepsToTheClip) {
    SDL_Surface* picture = Picture(40);
    auto spans = SpanImage::From(picture);
    ASSERT_NE(spans, nullptr);
    EXPECT_EQ(spans->width(), 40);
    EXPECT_EQ(spans->height(), 40);

    struct Case {
        const char* name;
        int x, y;
        SDL_Rect clip;
    };
    // The picture is 40 wide and high on a 64x64 target. At (40, 44) only 24 columns and 20 rows
    // fit, and at (-15, -9) the first 15 columns and 9 rows are cut off. In the last case the
    // picture covers the whole clip, so each edge of the clip cuts through it.
    const Case cases[] = {{"inside", 10, 12, {0, 0, 64, 64}},
                          {"past the right and lower edges", 40, 44, {0, 0, 64, 64}},
                          {"past the left and upper edges", -15, -9, {0, 0, 64, 64}},
                          {"clipped to a smaller rectangle", 5, 5, {20, 18, 15, 11}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* expected = Surface(64, 64);
        SDL_Surface* drawn = Surface(64, 64);
        Paint(expected);
        Paint(drawn);
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        // SDL takes the clip from the target surface, while DrawInto is handed the same rectangle
        // as an argument.
        SDL_SetClipRect(expected, &c.clip);
        // Made anew for each case, since SDL_BlitSurface writes the clipped rectangle back into
        // it.
        SDL_Rect at{c.x, c.y, 40, 40};
        SDL_BlitSurface(picture, nullptr, expected, &at);
        spans->DrawInto(drawn, c.x, c.y, c.clip);
        int worst = 0;
        // Compares the whole target and not just the clip, so a pixel written outside it counts as
        // a difference too.
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                worst = std::max(worst, MaxChannelDifference(Pixel(expected, x, y), Pixel(drawn, x, y)));
            }
        }
        // SDL's blend divides by 256 where this one divides by 255: a few levels apart.
        EXPECT_LE(worst, 3) << "rounding apart, the same pixels";
        SDL_FreeSurface(expected);
        SDL_FreeSurface(drawn);
    }
    SDL_FreeSurface(picture);
}

TEST(SpanImageTest, AFadedPictureBlendsAsTheRenderersCopyWithItsAlphaDoes) {
    SDL_Surface* picture = Picture(40);
    auto spans = SpanImage::From(picture);
    ASSERT_NE(spans, nullptr);
    // Alpha 0 must leave the target as painted, and the other two make even the solid pixels of
    // the disc blend.
    for (uint8_t alpha : {uint8_t{0}, uint8_t{115}, uint8_t{200}}) {
        // Cast because a uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(alpha));
        SDL_Surface* expected = Surface(64, 64);
        SDL_Surface* drawn = Surface(64, 64);
        Paint(expected);
        Paint(drawn);
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        // The spans were taken before this, so they hold the picture's own alpha, and DrawInto
        // gets the fade separately.
        SDL_SetSurfaceAlphaMod(picture, alpha);
        SDL_Rect at{12, 8, 40, 40};
        SDL_BlitSurface(picture, nullptr, expected, &at);
        spans->DrawInto(drawn, 12, 8, {0, 0, 64, 64}, alpha);
        int worst = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                worst = std::max(worst, MaxChannelDifference(Pixel(expected, x, y), Pixel(drawn, x, y)));
            }
        }
        EXPECT_LE(worst, 3);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(drawn);
    }
    SDL_FreeSurface(picture);
}

TEST(SpanImageTest, OnlySurfacesWithAnAlphaChannelOfFourBytesAPixelAreTaken) {
    // RGB24 has neither an alpha channel nor a fourth byte. A null surface is refused in the same
    // way, with a null result and no crash.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    EXPECT_EQ(SpanImage::From(rgb), nullptr);
    EXPECT_EQ(SpanImage::From(nullptr), nullptr);
    SDL_FreeSurface(rgb);
}

} // namespace
