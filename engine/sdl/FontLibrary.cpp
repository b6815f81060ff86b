/*
 * Finds font files by name and hands out SDL_ttf fonts, opening each combination of file, size and
 * outline once. A request goes from name to path to open font, and both steps are cached, failures
 * included, so a missing font costs one search and one log line. The library owns every font it
 * returns and closes them all in its destructor; callers must not close them or use them
 * afterwards.
 */
#include "engine/sdl/FontLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine::sdl {
namespace {

constexpr const char* UnknownFontMessage = "Font not found, using the default font: ";
constexpr const char* FontOpenFailedMessage = "Cannot open font ";

// Dots and slashes are refused, so a name can neither lead out of the font folders nor bring its
// own extension.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 100) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
               c == '-' || c == '_';
    });
}

} // namespace

FontLibrary::FontLibrary() {
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) {
        Log::Error(std::string("Cannot start the font renderer: ") + TTF_GetError());
    }
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit. Failed opens are stored as null and skipped.
    for (auto& [key, font] : _fonts) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    if (_ttfReady) {
        TTF_Quit();
    }
}

std::string FontLibrary::ResolvePath(const std::string& name) {
    if (!IsPlainName(name)) {
        return {};
    }
    std::string compact = name;
    compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
    // "My Font" is tried as "My Font", "MyFont" and "MyFont-Regular". Every stem is tried in the
    // assets folder before the system folder, and .ttf before .otf.
    std::vector<std::string> stems = {name, compact, compact + "-Regular"};
    std::vector<std::filesystem::path> folders = {std::filesystem::path(Application::assetsPath()) / "fonts",
                                                  SystemFontFolder};
    for (auto& folder : folders) {
        for (auto& stem : stems) {
            for (const char* ext : {".ttf", ".otf"}) {
                // With an error code, an unreadable path counts as no file instead of throwing.
                std::error_code ec;
                auto path = folder / (stem + ext);
                if (std::filesystem::is_regular_file(path, ec)) {
                    return path.string();
                }
            }
        }
    }
    return {};
}

TTF_Font* FontLibrary::OpenPath(const std::string& path, int pixelSize, int outline) {
    // The outline is a setting of the font handle itself, so each outline width needs a handle of
    // its own.
    auto key = std::make_tuple(path, pixelSize, outline);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        return it->second;
    }
    TTF_Font* font = _ttfReady ? TTF_OpenFont(path.c_str(), pixelSize) : nullptr;
    if (!font) {
        if (_reported.insert(path).second) {
            Log::Error(std::string(FontOpenFailedMessage) + path + ": " + TTF_GetError());
        }
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
        }
    }
    _fonts[key] = font;
    if (font) {
        // The reverse entry lets Outlined find the path and size from the handle alone.
        _keys[font] = key;
    }
    return font;
}

// Returns null for a font this library did not open. An outline equal to the font's own returns
// the same handle.
TTF_Font* FontLibrary::Outlined(TTF_Font* plain, int outline) {
    auto it = _keys.find(plain);
    if (it == _keys.end()) {
        return nullptr;
    }
    return OpenPath(std::get<0>(it->second), std::get<1>(it->second), std::max(0, outline));
}

TTF_Font* FontLibrary::Open(const std::string& name, int pixelSize, int outline) {
    auto it = _paths.find(name);
    if (it == _paths.end()) {
        it = _paths.emplace(name, ResolvePath(name)).first;
        if (it->second.empty() && !name.empty() && _reported.insert(name).second) {
            Log::Warning(std::string(UnknownFontMessage) + name);
        }
    }
    if (it->second.empty()) {
        return nullptr;
    }
    return OpenPath(it->second, std::max(1, pixelSize), std::max(0, outline));
}

std::vector<TTF_Font*> FontLibrary::Chain(const std::string& name, int pixelSize, int outline,
                                          bool arabicFirst) {
    std::vector<TTF_Font*> chain;
    // Open returns the same handle for the same request, so a name that is also one of the two
    // defaults appears once, at its earlier place. Fonts that failed are left out, so the chain
    // can be empty.
    auto add = [&](TTF_Font* font) {
        if (font && std::find(chain.begin(), chain.end(), font) == chain.end()) {
            chain.push_back(font);
        }
    };
    if (!name.empty()) {
        add(Open(name, pixelSize, outline));
    }
    const char* first = arabicFirst ? ArabicFontName : LatinFontName;
    const char* second = arabicFirst ? LatinFontName : ArabicFontName;
    add(Open(first, pixelSize, outline));
    add(Open(second, pixelSize, outline));
    return chain;
}

} // namespace engine::sdl
