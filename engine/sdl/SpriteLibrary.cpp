#include "engine/sdl/SpriteLibrary.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine::sdl {
namespace {

constexpr const char* SpriteLoadFailedMessage = "Cannot read sprite ";
constexpr const char* NoPictureMessage = "No picture for sprite ";
constexpr int MaxPaintedSide = 2048;
constexpr float SizeStepRatio = 1.12f;
constexpr int SweepEveryFrames = 60;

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
}

bool SpriteLibrary::Resolves(const std::string& name) { return SpriteManifest::Packaged().Resolves(name); }

std::string SpriteLibrary::PngPath(const std::string& name) {
    if (!IsSafeRelativeName(name)) {
        return {};
    }
    std::filesystem::path path =
        std::filesystem::path(Application::assetsPath()) / "sprites" / (name + ".png");
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path.string() : std::string();
}

int SpriteLibrary::SizeStep(float pixels) {
    // A degenerate box (zero, not a number, enormous) still paints something small or bounded.
    pixels = std::isfinite(pixels) ? std::clamp(pixels, 1.0f, static_cast<float>(MaxPaintedSide)) : 1.0f;
    if (!(pixels > 16)) {
        return std::max(4, static_cast<int>(std::ceil(std::max(pixels, 1.0f) / 4)) * 4);
    }
    float steps = std::ceil(std::log(pixels / 16.0f) / std::log(SizeStepRatio));
    return std::min(MaxPaintedSide, static_cast<int>(std::ceil(16.0f * std::pow(SizeStepRatio, steps))));
}

SDL_Texture* SpriteLibrary::Upload(SDL_Surface* surface) {
    if (!surface) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

SpriteLibrary::Art SpriteLibrary::Paint(const std::string& name, int w, int h, Color tint, PictureLook look) {
    Art art;
    SurfacePtr surface;
    if (const auto* entry = _manifest.FindEntry(name)) {
        surface = _painter->PaintEntry(*entry, w, h, tint, look);
        art.bakedTint = entry->recolor;
    } else if (const auto* style = _manifest.FindStyle(name)) {
        using Kind = SpriteManifest::Style::Kind;
        if (style->kind == Kind::Panel) {
            surface = _painter->PaintPanel(*style, 1.0f, look, art.inset);
        } else if (style->kind == Kind::Solid) {
            SpriteManifest::Style flat = *style;
            flat.bands.clear();
            surface = _painter->PaintPage(flat, 4, 4);
        } else {
            surface = _painter->PaintPage(*style, w, h);
        }
    } else {
        if (_reported.insert(name).second) {
            Log::Warning(NoPictureMessage + name);
        }
        surface = _painter->PaintNeutral(w, h);
    }
    if (surface) {
        art.texture = Upload(surface.get());
        art.width = surface->w;
        art.height = surface->h;
    }
    return art;
}

const SpriteLibrary::Art& SpriteLibrary::Get(const std::string& name, float width, float height, Color tint,
                                             PictureLook look) {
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
    bool sized = !style || style->kind == SpriteManifest::Style::Kind::Page ||
                 style->kind == SpriteManifest::Style::Kind::Room;
    std::string kind = '#' + std::to_string(static_cast<int>(look));
    if (entry && entry->recolor) {
        kind += '#' + std::to_string(Channel(tint.r)) + ',' + std::to_string(Channel(tint.g)) + ',' +
                std::to_string(Channel(tint.b));
    }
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
    auto asked = _asked.find(exact);
    const bool still = asked != _asked.end() && asked->second == _frame - 1;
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
    return use(key + '#' + std::to_string(w) + 'x' + std::to_string(h) + kind, name, w, h, tint, look);
}

int SpriteLibrary::ExactSide(float pixels) {
    return std::isfinite(pixels) ? std::clamp(static_cast<int>(std::lround(pixels)), 1, MaxPaintedSide) : 1;
}

void SpriteLibrary::EndFrame() {
    if (++_frame % SweepEveryFrames != 0) {
        return;
    }
    for (auto it = _asked.begin(); it != _asked.end();) {
        it = it->second < _frame - 1 ? _asked.erase(it) : std::next(it);
    }
    for (auto it = _art.begin(); it != _art.end();) {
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

SDL_Texture* SpriteLibrary::File(const std::string& path, int& width, int& height) {
    auto it = _files.find(path);
    if (it == _files.end()) {
        Art art;
        bool allowed =
            IsInside(path, Application::persistentDataPath()) || IsInside(path, Application::assetsPath());
        if (allowed) {
            if (SDL_Surface* surface = IMG_Load(path.c_str())) {
                art.texture = Upload(surface);
                art.width = surface->w;
                art.height = surface->h;
                SDL_FreeSurface(surface);
            }
        }
        it = _files.emplace(path, art).first;
    }
    width = it->second.width;
    height = it->second.height;
    return it->second.texture;
}

} // namespace engine::sdl
