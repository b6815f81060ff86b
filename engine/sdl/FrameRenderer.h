#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SpriteLibrary.h"
#include "engine/sdl/TextRenderer.h"

namespace engine {
class Image;
class RawImage;
class SpriteRenderer;
class Text;
class WorldText;
} // namespace engine

namespace engine::sdl {

// Draws every loaded scene into the current target of an SDL renderer, which stands for
// the 1080x1920 reference screen: the main camera's background, then the world (sprite
// renderers and world texts back to front by sorting layer and order, a sorting group
// keeping its renderers together), then the canvases by sorting order with their images,
// fills, canvas-group alpha, masks and texts with outlines.
class FrameRenderer {
public:
    explicit FrameRenderer(SDL_Renderer* renderer);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    void Draw();

    // The size `text` needs when wrapped at `maxWidth` (0: no wrapping), from the fonts.
    Vector2 MeasureText(const Text& text, float maxWidth);

    FontLibrary& fonts() { return *_fonts; }
    TextRenderer& text() { return *_text; }
    SpriteLibrary& sprites() { return *_sprites; }

    // How a picture is cut by its fill amount.
    struct Fill {
        enum class Method { None, Horizontal, Vertical, Radial360 } method = Method::None;
        int origin = 0;
        float amount = 1;
    };

private:
    struct Quad {
        SDL_FPoint corner[4]; // lower left, lower right, upper right, upper left (screen pixels)
        SDL_FPoint At(float u, float v) const; // u left to right, v bottom to top
        float Width() const;
        float Height() const;
    };
    struct CachedText {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0, height = 0;
        int lastFrame = 0;
    };

    void DrawWorld(const CameraView& view);
    void DrawCanvases();
    void DrawSprite(const SpriteRenderer& renderer, const CameraView& view);
    void DrawWorldText(const WorldText& text, const CameraView& view);
    void DrawImage(const Image& image);
    void DrawRawImage(const RawImage& image);
    void DrawUiText(const Text& text);
    void DrawTextBox(const Text& text, Rect box, float pixelSize, float turnDegrees, Vector2 pivot,
                     float alpha);

    void DrawPicture(const std::string& sprite, const Quad& quad, Color tint, const Fill& fill,
                     bool flipX = false, bool flipY = false, PictureLook look = PictureLook::Normal);
    void DrawSliced(const SpriteLibrary::Art& art, const Quad& quad, Color tint, const Fill& fill);
    void DrawTextured(SDL_Texture* texture, const Quad& quad, Color tint, const Fill& fill, bool flipX,
                      bool flipY);
    void DrawSolid(const Quad& quad, Color color, const Fill& fill);
    void Triangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                   const std::vector<int>& indices);
    void Fan(SDL_Texture* texture, const std::vector<SDL_FPoint>& points, const std::vector<SDL_FPoint>& uvs,
             SDL_Color color);

    CachedText& TextTextures(const Text& text, const TextStyle& style);
    static Quad UiQuad(Rect rect, Vector2 pivot, float turnDegrees);
    static bool AxisAligned(const Quad& quad);
    bool ApplyMasks(const GameObject& object);

    SDL_Renderer* _renderer;
    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<TextRenderer> _text;
    std::unique_ptr<SpriteLibrary> _sprites;
    std::map<std::string, CachedText> _textCache;
    int _frame = 0;
};

} // namespace engine::sdl
