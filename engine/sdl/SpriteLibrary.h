#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/sdl/PicturePainter.h"
#include "engine/sdl/SpanImage.h"
#include "engine/sdl/SpriteManifest.h"

namespace engine::sdl {

// The pictures of sprites by name, for one SDL renderer. A sprite is the PNG
// assets/sprites/<name>.png when it exists; otherwise what the manifest draws for it (see
// SpriteManifest): emoji on drawn shapes, or a UI kit style. Each picture is painted once
// per size and look into a texture and kept while it is drawn. A box seen for the first
// time, or at the same size two frames running, gets a picture of exactly its size (copied
// pixel for pixel); a box whose size keeps changing (a tween) is drawn from pictures
// painted in a few size steps and stretched, so it paints a handful of textures, not one a
// frame. A name with no picture draws as a plain grey shape and is logged once.
class SpriteLibrary {
public:
    explicit SpriteLibrary(SDL_Renderer* renderer, const SpriteManifest& manifest = SpriteManifest::Packaged());
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    struct Art {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int inset = 0;          // > 0: drawn nine-sliced, its corners this many texture pixels
        bool bakedTint = false; // the renderer's colour is painted in (draw it untinted)
        // The pixels by runs, kept for a software target (see KeepSpans); else null.
        std::shared_ptr<const SpanImage> spans;
    };
    // Keeps with each painted picture its pixels by runs, for drawing straight into a
    // software target (copies many times faster); the runs read the texture's own pixels.
    // Only for SDL's software renderer.
    void KeepSpans(bool keep) { _keepSpans = keep; }
    // The picture of `name` for a box of `width` x `height` target pixels drawn in
    // `tint` (used by pictures that paint the colour into some parts only).
    const Art& Get(const std::string& name, float width, float height, Color tint = Color::White(),
                   PictureLook look = PictureLook::Normal);
    // A nine-sliced panel painted whole at the box's own size (its `inset` 0), for a box
    // that holds still; otherwise `sliced`, the panel as Get gave it, drawn in nine pieces.
    // Its colour is painted in (`bakedTint`), so a tinted panel is copied untinted.
    const Art& WholePanel(const std::string& name, const Art& sliced, float width, float height, Color tint,
                          PictureLook look = PictureLook::Normal);
    // The picture of a texture made at run time (engine::TextureStore) of that name, uploaded
    // once per texture and again when the name is given a new one; null when none is registered.
    const Art* RuntimeTexture(const std::string& name);
    // A texture made at run time of that name (see RuntimeTexture), else a picture file given by
    // its full path; only files inside the app's data folder or its assets are read. Null when
    // it cannot be read.
    SDL_Texture* File(const std::string& path, int& width, int& height);
    // Ends a frame: pictures no longer drawn for a while give their textures back.
    void EndFrame();
    size_t cachedTextures() const { return _art.size(); }

    // A name the manifest or a PNG draws.
    static bool Resolves(const std::string& name);
    // The PNG for a sprite name, or empty. Names are relative (folders allowed); a name
    // that climbs out of the sprites folder is refused.
    static std::string PngPath(const std::string& name);
    // The painted size for a shown size: rounded up to steps about 12% apart.
    static int SizeStep(float pixels);
    // The painted size of a box that holds still: its own, in whole pixels, bounded.
    static int ExactSide(float pixels);

    static constexpr int KeepFrames = 300;

private:
    struct Cached {
        Art art;
        int lastFrame = 0;
        bool keep = false; // PNGs stay
    };
    SDL_Texture* Upload(SDL_Surface* surface);
    // Upload, with the spans when they are kept.
    void UploadInto(Art& art, SDL_Surface* surface);
    // A streaming texture of the surface's pixels and the runs over the texture's own pixels;
    // null when the renderer does not hand its pixels out.
    SDL_Texture* UploadWithSpans(SDL_Surface* surface, std::shared_ptr<const SpanImage>& spans);
    Art Paint(const std::string& name, int w, int h, Color tint, PictureLook look);

    SDL_Renderer* _renderer;
    const SpriteManifest& _manifest;
    std::unique_ptr<PicturePainter> _painter;
    std::map<std::string, Cached> _art;
    std::map<std::string, Art> _files;
    struct Uploaded {
        uint64_t serial = 0;
        Art art;
        int lastFrame = 0;
    };
    std::map<std::string, Uploaded> _runtime;
    std::set<std::string> _reported;
    std::map<std::string, bool> _pngs;
    // Exact sizes asked for, by key, with the frame they were last asked in; and the
    // pictures painted at least once at some size.
    std::map<std::string, int> _asked;
    std::set<std::string> _seen;
    int _frame = 0;
    bool _keepSpans = false;
};

} // namespace engine::sdl
