/*
 * Turns sprite names and file paths into textures and caches them until they go undrawn for a
 * while. Get looks for a runtime texture first, then a packaged PNG, and otherwise has Paint make
 * the picture; WholePanel can replace a sliced panel with one laid out at full size. The caches
 * own their textures, and what Get, WholePanel and File hand out belongs to them, so it should not
 * be held past EndFrame. EndFrame has to be called once per frame, because the frame count it
 * advances decides both which boxes are holding still and which pictures are dropped.
 */
#include "engine/sdl/SpriteLibrary.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/TextureStore.h"

namespace engine::sdl {
namespace {

constexpr const char* SpriteLoadFailedMessage = "Cannot read sprite ";
constexpr const char* NoPictureMessage = "No picture for sprite ";
// Upper bound in pixels for a side from either SizeStep or ExactSide; a larger box gets a picture
// of this size.
constexpr int MaxPaintedSide = 2048;
// Each size step is 12% above the last, so a growing box needs few pictures and each is shrunk
// only slightly when drawn.
constexpr float SizeStepRatio = 1.12f;
constexpr int SweepEveryFrames = 60;
// A picture file larger than this is not read.
constexpr uintmax_t MaxPictureFileBytes = uintmax_t{64} << 20;

// Accepts only names that stay below the sprite folder once joined to it. The ".." test works on
// whole path parts, so "a/../b" is refused while "a..b" passes.
bool IsSafeRelativeName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    for (auto& part : std::filesystem::path(name)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// Both paths are resolved first, links and ".." included, and then compared part by part. With the
// folder "/data", "/data/../etc/x" resolves to "/etc/x" and is refused, and so is "/database/x",
// whose relative path starts with "..".
bool IsInside(const std::filesystem::path& file, const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    std::error_code ec;
    auto f = std::filesystem::weakly_canonical(file, ec);
    auto d = std::filesystem::weakly_canonical(folder, ec);
    if (ec) {
        return false;
    }
    auto rel = f.lexically_relative(d);
    return !rel.empty() && *rel.begin() != "..";
}

int Channel(float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); }

} // namespace

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer, const SpriteManifest& manifest)
    : _renderer(renderer), _manifest(manifest), _painter(std::make_unique<PicturePainter>(manifest)) {}

// SDL frees a renderer's textures along with the renderer, so the library has to be destroyed
// first or these calls would get dead pointers.
SpriteLibrary::~SpriteLibrary() {
    for (auto& [key, cached] : _art) {
        if (cached.art.texture) {
            SDL_DestroyTexture(cached.art.texture);
        }
    }
    for (auto& [path, art] : _files) {
        if (art.texture) {
            SDL_DestroyTexture(art.texture);
        }
    }
    for (auto& [name, uploaded] : _runtime) {
        if (uploaded.art.texture) {
            SDL_DestroyTexture(uploaded.art.texture);
        }
    }
}

// Keeps the uploaded copy in step with TextureStore by comparing serials. A name gone from the
// store loses its texture, an equal serial reuses it, and a different one destroys it and uploads
// again, so a pointer returned earlier may no longer be valid after the next call for that name.
const SpriteLibrary::Art* SpriteLibrary::RuntimeTexture(const std::string& name) {
    auto texture = TextureStore::Find(name);
    auto it = _runtime.find(name);
    if (!texture) {
        if (it != _runtime.end()) {
            if (it->second.art.texture) {
                SDL_DestroyTexture(it->second.art.texture);
            }
            _runtime.erase(it);
        }
        return nullptr;
    }
    if (it != _runtime.end() && it->second.serial == texture->serial) {
        it->second.lastFrame = _frame;
        return &it->second.art;
    }
    if (it != _runtime.end()) {
        if (it->second.art.texture) {
            SDL_DestroyTexture(it->second.art.texture);
        }
        _runtime.erase(it);
    }
    Uploaded uploaded;
    uploaded.serial = texture->serial;
    uploaded.lastFrame = _frame;
    // SDL only borrows these pixels, so `texture` has to stay alive until the upload is done and
    // the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(texture->rgba.data()), texture->width, texture->height, 32, texture->width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        // Drawn through the renderer (a downloaded picture is rarely shown at its own size).
        uploaded.art.texture = Upload(surface);
        uploaded.art.width = surface->w;
        uploaded.art.height = surface->h;
        SDL_FreeSurface(surface);
    }
    // A failed upload is stored too, with a null texture, so it is not tried again on every draw
    // while the serial stays the same.
    return &_runtime.emplace(name, std::move(uploaded)).first->second.art;
}

// Asks the packaged manifest, not the one this library was constructed with.
bool SpriteLibrary::Resolves(const std::string& name) { return SpriteManifest::Packaged().Resolves(name); }

// Returns an empty string both for a refused name and for a missing file, which lets Get use it as
// an existence test as well as for the path.
std::string SpriteLibrary::PngPath(const std::string& name) {
    if (!IsSafeRelativeName(name)) {
        return {};
    }
    std::filesystem::path path =
        std::filesystem::path(Application::assetsPath()) / "sprites" / (name + ".png");
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path.string() : std::string();
}

// Rounds a side up to the next step so that nearby sizes share one picture. Up to 16 px the steps
// are multiples of 4, so 10 gives 12. Above that they grow by SizeStepRatio: for 100, log(6.25) /
// log(1.12) is about 16.2, which becomes 17 steps and a side of 110.
int SpriteLibrary::SizeStep(float pixels) {
    // A degenerate box (zero, not a number, enormous) still paints something small or bounded.
    pixels = std::isfinite(pixels) ? std::clamp(pixels, 1.0f, static_cast<float>(MaxPaintedSide)) : 1.0f;
    if (!(pixels > 16)) {
        return std::max(4, static_cast<int>(std::ceil(std::max(pixels, 1.0f) / 4)) * 4);
    }
    float steps = std::ceil(std::log(pixels / 16.0f) / std::log(SizeStepRatio));
    return std::min(MaxPaintedSide, static_cast<int>(std::ceil(16.0f * std::pow(SizeStepRatio, steps))));
}

namespace {
// True when every pixel of a 32-bit surface with alpha is fully opaque.
bool IsOpaque(SDL_Surface* surface) {
    // A format without an alpha mask counts as opaque. One that has alpha but is not 4 bytes per
    // pixel is reported as not opaque, as is a surface that cannot be locked, so the callers then
    // choose blending.
    if (!surface->format->Amask || surface->format->BytesPerPixel != 4) {
        return !surface->format->Amask;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return false;
    }
    const Uint32 mask = surface->format->Amask;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    return opaque;
}
} // namespace

// `art.inset` must be set before this call, since a non-zero inset marks a nine-slice source,
// which gets no spans. If the texture with spans cannot be made, `spans` is still empty and the
// plain upload takes over.
void SpriteLibrary::UploadInto(Art& art, SDL_Surface* surface) {
    art.width = surface->w;
    art.height = surface->h;
    if (_keepSpans && art.inset == 0) {
        // For the software target the picture is held once: the runs read the software
        // texture's own pixels, which the renderer draws from when it scales or tints.
        art.texture = UploadWithSpans(surface, art.spans);
        if (art.texture) {
            return;
        }
    }
    art.texture = Upload(surface);
}

// Fills a streaming texture and cuts the runs from its own pixels. The spans do not own those
// pixels, so they must not be drawn from once the texture is destroyed. `spans` has to come in
// empty, because the check after the cut takes any value in it as success.
SDL_Texture* SpriteLibrary::UploadWithSpans(SDL_Surface* surface, std::shared_ptr<const SpanImage>& spans) {
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (!texture) {
        return nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    bool copied = SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0;
    if (copied) {
        if (SDL_MUSTLOCK(surface)) {
            copied = SDL_LockSurface(surface) == 0;
        }
        if (copied) {
            copied = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                       surface->pitch, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
            if (SDL_MUSTLOCK(surface)) {
                SDL_UnlockSurface(surface);
            }
        }
        SDL_UnlockTexture(texture);
    }
    // The software renderer's texture is a surface whose pixels stay where they are for the
    // texture's life; locking it hands them out directly.
    if (copied) {
        spans = SpanImage::Over(static_cast<const uint32_t*>(pixels), pitch, surface->w, surface->h);
    }
    // A failed lock, a failed conversion and a refusal by Over all end here, so the caller gets
    // either both texture and spans or neither.
    if (!spans) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, IsOpaque(surface) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* SpriteLibrary::Upload(SDL_Surface* surface) {
    if (!surface) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (texture) {
        // A picture without a see-through pixel (a room, a page) is copied over what is
        // below instead of blended with it: the same pixels at a fraction of the cost. A
        // fade still blends it through the texture's alpha.
        SDL_SetTextureBlendMode(texture, IsOpaque(surface) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Looks for an entry first, then a style, and falls back to a neutral shape. `w` and `h` have no
// effect on panels and solids, whose source is the same for every box. If painting fails, the
// result has no texture.
SpriteLibrary::Art SpriteLibrary::Paint(const std::string& name, int w, int h, Color tint, PictureLook look) {
    Art art;
    SurfacePtr surface;
    if (const auto* entry = _manifest.FindEntry(name)) {
        surface = _painter->PaintEntry(*entry, w, h, tint, look);
        // Records that the tint is already in the pixels.
        art.bakedTint = entry->recolor;
    } else if (const auto* style = _manifest.FindStyle(name)) {
        using Kind = SpriteManifest::Style::Kind;
        if (style->kind == Kind::Panel) {
            surface = _painter->PaintPanel(*style, 1.0f, look, art.inset);
        } else if (style->kind == Kind::Solid) {
            // The bands are removed from a copy, as the manifest's style is shared. What is left
            // is one even colour, so 4 x 4 pixels are enough to stretch over any box.
            SpriteManifest::Style flat = *style;
            flat.bands.clear();
            surface = _painter->PaintPage(flat, 4, 4);
        } else {
            surface = _painter->PaintPage(*style, w, h);
        }
    } else {
        // The insert succeeds only the first time, so a missing picture is logged once per name
        // and not on every paint.
        if (_reported.insert(name).second) {
            Log::Warning(NoPictureMessage + name);
        }
        surface = _painter->PaintNeutral(w, h);
    }
    if (surface) {
        UploadInto(art, surface.get());
    }
    return art;
}

const SpriteLibrary::Art& SpriteLibrary::Get(const std::string& name, float width, float height, Color tint,
                                             PictureLook look) {
    if (const Art* runtime = RuntimeTexture(name)) {
        return *runtime;
    }
    // The disk is asked once per name and the answer kept, whether yes or no, so a PNG added later
    // is not picked up for a name already asked for.
    auto png = _pngs.find(name);
    if (png == _pngs.end()) {
        png = _pngs.emplace(name, !PngPath(name).empty()).first;
    }
    std::string key = name;
    if (png->second) {
        if (auto it = _art.find(key); it != _art.end()) {
            return it->second.art;
        }
        Cached cached;
        // Keeps the entry out of EndFrame's sweep. This also holds for a PNG that failed to load,
        // so its error is logged once and its null texture stays cached.
        cached.keep = true;
        std::string path = PngPath(name);
        if (SDL_Surface* surface = IMG_Load(path.c_str())) {
            cached.art.texture = Upload(surface);
            cached.art.width = surface->w;
            cached.art.height = surface->h;
            SDL_FreeSurface(surface);
        } else {
            Log::Error(std::string(SpriteLoadFailedMessage) + path + ": " + IMG_GetError());
        }
        return _art.emplace(key, cached).first->second.art;
    }
    const auto* entry = _manifest.FindEntry(name);
    const auto* style = entry ? nullptr : _manifest.FindStyle(name);
    // Entries, pages, rooms and unknown names depend on the box's size. Panels and solids do not,
    // and share one picture across all sizes.
    bool sized = !style || style->kind == SpriteManifest::Style::Kind::Page ||
                 style->kind == SpriteManifest::Style::Kind::Room;
    // The part of the key that tells variants apart: a pressed picture tinted (1, 0.5, 0) gets
    // "#1#255,128,0". The tint is included only where it is painted in, so that other pictures are
    // not duplicated for each colour.
    std::string kind = '#' + std::to_string(static_cast<int>(look));
    if (entry && entry->recolor) {
        kind += '#' + std::to_string(Channel(tint.r)) + ',' + std::to_string(Channel(tint.g)) + ',' +
                std::to_string(Channel(tint.b));
    }
    // Paints on the first request and stamps the current frame on every one, which is what keeps a
    // picture in use from being swept.
    auto use = [this](const std::string& cacheKey, const std::string& paintName, int w, int h, Color t,
                      PictureLook l) -> const Art& {
        auto it = _art.find(cacheKey);
        if (it == _art.end()) {
            Cached cached;
            cached.art = Paint(paintName, w, h, t, l);
            it = _art.emplace(cacheKey, cached).first;
        }
        it->second.lastFrame = _frame;
        return it->second.art;
    };
    if (!sized) {
        return use(key + kind, name, 0, 0, tint, look);
    }
    // A box that holds still gets a picture of exactly its size, which the renderer copies
    // pixel for pixel: many times cheaper than stretching one. A box whose size changes
    // from frame to frame (a pop-in, a pulse) is drawn from pictures painted in size steps
    // instead, so that it does not paint a new picture every frame.
    const int exactW = ExactSide(width), exactH = ExactSide(height);
    const std::string exact = key + kind + '=' + std::to_string(exactW) + 'x' + std::to_string(exactH);
    if (_art.count(exact)) {
        return use(exact, name, exactW, exactH, tint, look);
    }
    // A size counts as still when the same key was asked for in the frame just before. Say a box
    // 100 wide becomes 103 in frame 11 and stays there: frame 11 notes the request and draws from
    // the 110 step, and frame 12 finds the note and paints 103 exactly.
    auto asked = _asked.find(exact);
    const bool still = asked != _asked.end() && asked->second == _frame - 1;
    // The first picture of a name in a given look and tint is painted at its exact size at once,
    // so a box that never moves does not go through a stepped picture.
    if (still || _seen.insert(key + kind).second) {
        if (asked != _asked.end()) {
            _asked.erase(asked);
        }
        return use(exact, name, exactW, exactH, tint, look);
    }
    _asked[exact] = _frame;
    int w = 0, h = 0;
    if (style) {
        // Pages and rooms are smooth bands and tiles: while they move they are painted at
        // half the shown size (in the same steps) and stretched.
        w = SizeStep(width / 2);
        h = SizeStep(height / 2);
    } else {
        w = SizeStep(width);
        h = SizeStep(height);
    }
    // The size stands after '#' here and after '=' in an exact key, so the two can never be
    // confused, even at equal sizes.
    return use(key + '#' + std::to_string(w) + 'x' + std::to_string(h) + kind, name, w, h, tint, look);
}

// Returns `sliced` until the same box, look and tint have been asked for in two frames running,
// and from then on a single picture of the whole panel. This spares a panel that is changing size
// from being laid out anew in every frame.
const SpriteLibrary::Art& SpriteLibrary::WholePanel(const std::string& name, const Art& sliced, float width,
                                                    float height, Color tint, PictureLook look) {
    const auto* style = _manifest.FindStyle(name);
    if (!style || style->kind != SpriteManifest::Style::Kind::Panel || sliced.inset <= 0) {
        return sliced;
    }
    const int w = ExactSide(width), h = ExactSide(height);
    // The tint is always part of this key, unlike in Get, because it is multiplied into the whole
    // picture's pixels below.
    const int r = Channel(tint.r), g = Channel(tint.g), b = Channel(tint.b);
    const std::string key = name + '#' + std::to_string(static_cast<int>(look)) + "=whole" + std::to_string(w) + 'x' +
                            std::to_string(h) + '#' + std::to_string(r) + ',' + std::to_string(g) + ',' +
                            std::to_string(b);
    if (auto it = _art.find(key); it != _art.end()) {
        it->second.lastFrame = _frame;
        return it->second.art;
    }
    auto asked = _asked.find(key);
    if (asked == _asked.end() || asked->second != _frame - 1) {
        _asked[key] = _frame;
        return sliced;
    }
    _asked.erase(asked);
    // The panel's nine pieces laid out once into a picture of the box's size: corners as
    // painted, edges and middle stretched (each is even along its stretch).
    int inset = 0;
    // The sliced art holds only a texture, so the source is painted again as a surface that can be
    // blitted from. The inset goes to a local, not to the cached art, since the finished picture
    // is not to be sliced.
    SurfacePtr base = _painter->PaintPanel(*style, 1.0f, look, inset);
    Cached cached;
    if (base && inset > 0) {
        SurfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (whole) {
            // Without this the blits would blend the panel onto the clear surface instead of
            // copying its alpha unchanged.
            SDL_SetSurfaceBlendMode(base.get(), SDL_BLENDMODE_NONE);
            // Corners shrink when the box is too small for them. With an inset of 12 in a box 20 x
            // 100, c is 10 and the columns are cut at 0, 10, 10 and 20; the middle one is empty
            // and is skipped below.
            const int c = std::min({inset, w / 2, h / 2});
            const int sx[4] = {0, inset, base->w - inset, base->w}, sy[4] = {0, inset, base->h - inset, base->h};
            const int dx[4] = {0, c, w - c, w}, dy[4] = {0, c, h - c, h};
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    SDL_Rect src{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
                    SDL_Rect dst{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
                    if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) {
                        SDL_BlitScaled(base.get(), &src, whole.get(), &dst);
                    }
                }
            }
            if (r != 255 || g != 255 || b != 255) {
                // The colour painted in, as the renderer's colour would multiply it.
                auto* pixels = static_cast<Uint32*>(whole->pixels);
                // Counts by pitch, so any padding at the end of a row is multiplied too, which
                // changes nothing visible.
                const size_t count = static_cast<size_t>(whole->pitch / 4) * static_cast<size_t>(h);
                for (size_t i = 0; i < count; ++i) {
                    const Uint32 p = pixels[i];
                    const Uint32 pr = ((p >> 16) & 0xFF) * static_cast<Uint32>(r) / 255;
                    const Uint32 pg = ((p >> 8) & 0xFF) * static_cast<Uint32>(g) / 255;
                    const Uint32 pb = (p & 0xFF) * static_cast<Uint32>(b) / 255;
                    pixels[i] = (p & 0xFF000000u) | (pr << 16) | (pg << 8) | pb;
                }
            }
            UploadInto(cached.art, whole.get());
            cached.art.bakedTint = true;
        }
    }
    // The note in _asked is already erased here, so after a failure the next attempt comes two
    // frames later at the earliest.
    if (!cached.art.texture) {
        return sliced;
    }
    cached.lastFrame = _frame;
    return _art.emplace(key, cached).first->second.art;
}

// Rounds to the nearest whole pixel and never returns less than 1, so 99.6 gives 100 while 0.3 and
// a value that is not a number give 1.
int SpriteLibrary::ExactSide(float pixels) {
    return std::isfinite(pixels) ? std::clamp(static_cast<int>(std::lround(pixels)), 1, MaxPaintedSide) : 1;
}

void SpriteLibrary::EndFrame() {
    if (++_frame % SweepEveryFrames != 0) {
        return;
    }
    for (auto it = _asked.begin(); it != _asked.end();) {
        // The count has already moved on, so requests from the frame just ended carry _frame - 1
        // and must stay for the next stillness check. Older ones can no longer match it.
        it = it->second < _frame - 1 ? _asked.erase(it) : std::next(it);
    }
    // An uploaded runtime texture no longer drawn goes too (the store may have given it back).
    for (auto it = _runtime.begin(); it != _runtime.end();) {
        if (_frame - it->second.lastFrame > KeepFrames) {
            if (it->second.art.texture) {
                SDL_DestroyTexture(it->second.art.texture);
            }
            it = _runtime.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _art.begin(); it != _art.end();) {
        // The age is measured from the last draw, not from when the picture was painted. An erased
        // picture is simply painted again when next asked for.
        if (!it->second.keep && _frame - it->second.lastFrame > KeepFrames) {
            if (it->second.art.texture) {
                SDL_DestroyTexture(it->second.art.texture);
            }
            it = _art.erase(it);
        } else {
            ++it;
        }
    }
}

// Runtime textures come first here too, under the path as their name. Otherwise the file is read
// once and the outcome kept, even when the path was refused or could not be decoded, so a file
// that changes on disk later is not read again. _files is not part of EndFrame's sweep.
SDL_Texture* SpriteLibrary::File(const std::string& path, int& width, int& height) {
    if (const Art* runtime = RuntimeTexture(path)) {
        width = runtime->width;
        height = runtime->height;
        return runtime->texture;
    }
    auto it = _files.find(path);
    if (it == _files.end()) {
        Art art;
        bool allowed =
            IsInside(path, Application::persistentDataPath()) || IsInside(path, Application::assetsPath());
        if (allowed) {
            // A file in the data folder may have come from anywhere: read as a downloaded picture
            // is (PNG or JPEG of bounded size only).
            std::string bytes;
            std::ifstream in(path, std::ios::binary);
            std::error_code ec;
            const auto size = std::filesystem::file_size(path, ec);
            // The size is checked before reading, so an oversized file never gets into memory.
            if (in && !ec && size <= MaxPictureFileBytes) {
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            if (auto decoded = TextureStore::Decode(bytes)) {
                // The surface borrows the decoded pixels, so the upload has to finish before
                // `decoded` goes out of scope.
                SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                    decoded->rgba.data(), decoded->width, decoded->height, 32, decoded->width * 4,
                    SDL_PIXELFORMAT_RGBA32);
                if (surface) {
                    art.texture = Upload(surface);
                    art.width = surface->w;
                    art.height = surface->h;
                    SDL_FreeSurface(surface);
                }
            }
        }
        it = _files.emplace(path, art).first;
    }
    width = it->second.width;
    height = it->second.height;
    return it->second.texture;
}

} // namespace engine::sdl
