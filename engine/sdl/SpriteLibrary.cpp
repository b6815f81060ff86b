#include "engine/sdl/SpriteLibrary.h"

#include <SDL_image.h>

#include <cmath>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine::sdl {
namespace {

constexpr const char* SpriteLoadFailedMessage = "Cannot read sprite ";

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

Color FromHsv(float h, float s, float v) {
    float c = v * s;
    float x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1));
    float m = v - c;
    float r = 0, g = 0, b = 0;
    if (h < 60) {
        r = c, g = x;
    } else if (h < 120) {
        r = x, g = c;
    } else if (h < 180) {
        g = c, b = x;
    } else if (h < 240) {
        g = x, b = c;
    } else if (h < 300) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    return {r + m, g + m, b + m, 1};
}

} // namespace

SpriteLibrary::SpriteLibrary(SDL_Renderer* renderer, TextRenderer& text) : _renderer(renderer), _text(text) {}

SpriteLibrary::~SpriteLibrary() {
    for (auto* map : {&_art, &_files}) {
        for (auto& [name, art] : *map) {
            if (art.texture) {
                SDL_DestroyTexture(art.texture);
            }
            if (art.label) {
                SDL_DestroyTexture(art.label);
            }
        }
    }
}

Color SpriteLibrary::PlaceholderColor(std::string_view name) {
    uint32_t hash = 2166136261u; // FNV-1a
    for (unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    float hue = static_cast<float>(hash % 360);
    float saturation = 0.45f + static_cast<float>((hash >> 9) % 30) / 100.0f;
    float value = 0.70f + static_cast<float>((hash >> 17) % 25) / 100.0f;
    return FromHsv(hue, saturation, value);
}

std::string SpriteLibrary::PngPath(const std::string& name) {
    if (!IsSafeRelativeName(name)) {
        return {};
    }
    std::filesystem::path path =
        std::filesystem::path(Application::assetsPath()) / "sprites" / (name + ".png");
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path.string() : std::string();
}

SDL_Texture* SpriteLibrary::Upload(SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

const SpriteLibrary::Art& SpriteLibrary::Get(const std::string& name) {
    if (auto it = _art.find(name); it != _art.end()) {
        return it->second;
    }
    Art art;
    if (std::string path = PngPath(name); !path.empty()) {
        if (SDL_Surface* surface = IMG_Load(path.c_str())) {
            art.texture = Upload(surface);
            art.width = surface->w;
            art.height = surface->h;
            SDL_FreeSurface(surface);
        } else {
            Log::Error(std::string(SpriteLoadFailedMessage) + path + ": " + IMG_GetError());
        }
    }
    if (!art.texture) {
        art.placeholderColor = PlaceholderColor(name);
        TextStyle style;
        style.font = FontLibrary::LatinFontName;
        style.pixelSize = LabelPixelSize;
        TextImage label = _text.Render(name, style);
        if (label.fill) {
            art.label = Upload(label.fill.get());
            art.labelWidth = label.width;
            art.labelHeight = label.height;
        }
    }
    return _art.emplace(name, art).first->second;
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
