#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Math.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SpriteLibrary.h"
#include "engine/sdl/TextRenderer.h"

namespace engine {
class Image;
class RawImage;
class SortingGroup;
class SpriteRenderer;
class Text;
class WorldText;
} // namespace engine

namespace engine::sdl {

// Draws every loaded scene into the current target of an SDL renderer: the main camera's
// background, then the world (sprite renderers and world texts back to front by sorting
// layer and order, a sorting group keeping its renderers together), then the canvases by
// sorting order with their images, fills, canvas-group alpha, masks and texts with
// outlines. The 1080x1920 reference screen is drawn straight at the output's size, scaled
// to fit and centred between black bars, so no frame is ever drawn twice; texts are laid
// out at the output's pixel size, so they stay sharp at any size.
class FrameRenderer {
public:
    explicit FrameRenderer(SDL_Renderer* renderer);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // The size of the target drawn into, in pixels (the reference size until set).
    void SetOutputSize(int width, int height);
    int outputWidth() const { return _outputWidth; }
    int outputHeight() const { return _outputHeight; }
    // Output pixels per reference pixel, and where the reference screen's upper left
    // corner lies in the output.
    float scale() const { return _scale; }
    SDL_FPoint origin() const { return {_originX, _originY}; }
    // A reference point (origin lower left, y up) in output pixels (y down).
    SDL_FPoint ToOutput(Vector2 point) const;

    // The pixels the renderer draws into, when it is SDL's software renderer (an offscreen
    // surface or the window's own): large half-clear rectangles (overlays, dimmed panels)
    // are then blended and unscaled pictures copied straight into them, several times
    // faster than the renderer's own per-pixel blending. Only 32-bit pixels with blue in the
    // lowest byte (ARGB8888, XRGB8888) are written so; any other layout, or null: all
    // drawing goes through the renderer.
    void SetSoftwareTarget(SDL_Surface* surface);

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

    struct WorldItem {
        std::tuple<int, int, int, int, int, int> key;
        const SpriteRenderer* sprite = nullptr;
        const WorldText* text = nullptr;
    };
    // A renderer of the world as the hierarchy holds it.
    struct WorldRenderer {
        int self = 0;                       // the object's place in hierarchy order
        const SortingGroup* group = nullptr; // the nearest enabled sorting group above, if any
        int groupIndex = -1;
        const SpriteRenderer* sprite = nullptr;
        const WorldText* text = nullptr;
    };
    void FindWorldRenderers();
    std::vector<WorldItem> CollectWorld();
    void DrawWorld(const std::vector<WorldItem>& items, const CameraView& view);
    static bool StartsWithOpaqueBackground(const std::vector<Canvas::Batch>& canvases);
    bool StartsWithOpaqueSprite(const WorldItem& first, const CameraView& view);
    void DrawCanvases(const std::vector<Canvas::Batch>& canvases);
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
    // Solid rectangles (output pixels): opaque ones replace what is below, half-clear
    // ones blend, large ones straight into the software target when there is one.
    void FillRects(const SDL_FRect* rects, int count, SDL_Color color);
    // Draws a picture's runs straight into the software target when it lands unscaled,
    // untinted and upright there; false when it cannot (then the renderer draws it).
    bool CopyIntoTarget(const SpriteLibrary::Art& art, const Quad& quad, Color tint, bool flipX, bool flipY);
    bool BlendRectIntoTarget(const SDL_FRect& rect, SDL_Color color);
    void Triangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                   const std::vector<int>& indices);
    void Fan(SDL_Texture* texture, const std::vector<SDL_FPoint>& points, const std::vector<SDL_FPoint>& uvs,
             SDL_Color color);

    CachedText& TextTextures(const Text& text, const TextStyle& style);
    Quad UiQuad(Rect rect, Vector2 pivot, float turnDegrees) const;
    // Clips to `rect` (output pixels) within the reference screen; null: the whole screen.
    void ClipTo(const SDL_Rect* rect);
    static bool AxisAligned(const Quad& quad);
    bool ApplyMasks(const GameObject& object);

    SDL_Renderer* _renderer;
    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<TextRenderer> _text;
    std::unique_ptr<SpriteLibrary> _sprites;
    std::map<std::string, CachedText> _textCache;
    std::vector<WorldRenderer> _worldRenderers;
    uint64_t _worldVersion = 0;
    int _frame = 0;
    int _outputWidth = Screen::ReferenceWidth;
    int _outputHeight = Screen::ReferenceHeight;
    float _scale = 1;
    float _originX = 0, _originY = 0;
    bool _letterboxed = false;
    SDL_Surface* _softwareTarget = nullptr;
    SDL_Rect _screenRect{0, 0, Screen::ReferenceWidth, Screen::ReferenceHeight};
};

} // namespace engine::sdl
