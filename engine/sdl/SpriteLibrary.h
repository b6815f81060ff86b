#pragma once
#include <SDL.h>

#include <map>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/sdl/TextRenderer.h"

namespace engine::sdl {

// The pictures of sprites by name, for one SDL renderer. A sprite is the PNG
// assets/sprites/<name>.png when it exists; otherwise a placeholder: a rounded rectangle
// in a colour derived from the name, with the name written small on it, so every item
// and station can be told apart before there is art.
class SpriteLibrary {
public:
    static constexpr int LabelPixelSize = 26;

    SpriteLibrary(SDL_Renderer* renderer, TextRenderer& text);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    struct Art {
        SDL_Texture* texture = nullptr; // the PNG; null for a placeholder
        int width = 0, height = 0;
        Color placeholderColor{};
        SDL_Texture* label = nullptr; // the name, white on clear (placeholders only)
        int labelWidth = 0, labelHeight = 0;
    };
    const Art& Get(const std::string& name);
    // A picture file (a downloaded image) given by its full path; only files inside the
    // app's data folder or its assets are read. Null when it cannot be read.
    SDL_Texture* File(const std::string& path, int& width, int& height);

    // The same colour for the same name in every run: a hue from the name's hash.
    static Color PlaceholderColor(std::string_view name);
    // The PNG for a sprite name, or empty. Names are relative (folders allowed); a name
    // that climbs out of the sprites folder is refused.
    static std::string PngPath(const std::string& name);

private:
    SDL_Texture* Upload(SDL_Surface* surface);

    SDL_Renderer* _renderer;
    TextRenderer& _text;
    std::map<std::string, Art> _art;
    std::map<std::string, Art> _files;
};

} // namespace engine::sdl
