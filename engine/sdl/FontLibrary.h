#pragma once
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace engine::sdl {

// Opens fonts by the names the texts and the language settings use. A name is looked up
// as a file under the assets' fonts/ folder, then among the system's Noto fonts, with and
// without spaces and with "-Regular" added (so "Noto Sans Arabic", "NotoSansArabic" and
// "NotoSansArabic-Regular" are the same font). An unknown name is logged once and the
// default font is used. Open fonts are kept per name, pixel size and outline width.
class FontLibrary {
public:
    static constexpr const char* ArabicFontName = "NotoSansArabic-Regular";
    static constexpr const char* LatinFontName = "NotoSans-Regular";
    static constexpr const char* SystemFontFolder = "/usr/share/fonts/truetype/noto";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The file of a font name, or empty when there is none. Only plain names are
    // accepted (letters, digits, spaces, '-' and '_'), never a path.
    static std::string ResolvePath(const std::string& name);

    // The fonts to try, in order, for a run of a text in font `name`: that font (when it
    // exists), then the Persian and the Latin defaults, the Persian one first for a run of
    // Arabic script. Never empty unless no font at all opens.
    std::vector<TTF_Font*> Chain(const std::string& name, int pixelSize, int outline, bool arabicFirst);
    TTF_Font* Open(const std::string& name, int pixelSize, int outline);
    // The same file and size as `plain` (a font this library opened) with an outline.
    TTF_Font* Outlined(TTF_Font* plain, int outline);

private:
    TTF_Font* OpenPath(const std::string& path, int pixelSize, int outline);

    std::map<std::tuple<std::string, int, int>, TTF_Font*> _fonts;
    std::map<TTF_Font*, std::tuple<std::string, int, int>> _keys;
    std::map<std::string, std::string> _paths;
    std::set<std::string> _reported;
    bool _ttfReady = false;
};

} // namespace engine::sdl
