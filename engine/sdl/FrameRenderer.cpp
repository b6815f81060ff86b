/*
 * Draws one frame through an SDL renderer: the sorted world sprites and texts first, then the
 * canvases' graphics over them. Positions start in reference units with y up, and ToOutput scales
 * and flips them into output pixels, so pictures and texts both end as a Quad of output points.
 * DrawPicture then picks the cheapest way to paint that quad: a flat fill, a direct copy into the
 * software target, nine pieces, a plain blit or triangles. The renderer's clip and blend mode are
 * shared state, which the drawing steps set and put back. Rendered texts are kept as textures
 * between frames and dropped when unused.
 */
#include "engine/sdl/FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <tuple>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/FontMaterial.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Selectable.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "engine/WorldText.h"

namespace engine::sdl {
namespace {

// Canvas rectangles and camera screen points are measured in this space, with its origin at the
// lower left; the output size enters through ToOutput and the text sizes.
constexpr float RefWidth = static_cast<float>(Screen::ReferenceWidth);
constexpr float RefHeight = static_cast<float>(Screen::ReferenceHeight);
// Texts not drawn for this many frames give their textures back.
constexpr int TextCacheFrames = 120;
// A world text's line is fontSize / 10 world units tall.
constexpr float WorldTextUnitsPerPoint = 0.1f;

// Clamping comes before the cast, because a value above 1 or below 0 would otherwise wrap in eight
// bits. 0.5 becomes 127.5 and rounds to 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// The fill's outline in the picture's own unit square (u right, v up).
std::vector<SDL_FPoint> FillPolygon(const FrameRenderer::Fill& fill) {
    using Method = FrameRenderer::Fill::Method;
    // Clamped so that the polygon stays inside the unit square, whatever amount a material or an
    // image carries.
    float a = Clamp01(fill.amount);
    switch (fill.method) {
    case Method::None:
        // For the methods other than Radial360, point 0 is the lower left corner and point 2 the
        // upper right. DrawSliced, DrawTextured and DrawSolid read just these two, so the order
        // must hold.
        return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    case Method::Horizontal:
        // Origin 1 keeps the right end: an amount of 0.25 covers u from 0.75 to 1. Other origins
        // fill from the left.
        if (fill.origin == 1) {
            return {{1 - a, 0}, {1, 0}, {1, 1}, {1 - a, 1}};
        }
        return {{0, 0}, {a, 0}, {a, 1}, {0, 1}};
    case Method::Vertical:
        // Origin 1 hangs the fill from the top: an amount of 0.25 covers v from 0.75 to 1.
        if (fill.origin == 1) {
            return {{0, 1 - a}, {1, 1 - a}, {1, 1}, {0, 1}};
        }
        return {{0, 0}, {1, 0}, {1, a}, {0, a}};
    case Method::Radial360: {
        // From the origin edge (0 bottom, 1 right, 2 top, 3 left), clockwise.
        static constexpr float Starts[] = {-90, 0, 90, 180};
        // The clamp keeps an origin outside 0 to 3 from reading past the table.
        float start = Starts[std::clamp(fill.origin, 0, 3)];
        float sweep = a * 360.0f;
        std::vector<float> angles;
        // The step count is fixed, so a full turn moves 5 degrees a step and a smaller sweep moves
        // in finer ones.
        const int steps = 72;
        for (int i = 0; i <= steps; ++i) {
            angles.push_back(sweep * static_cast<float>(i) / steps);
        }
        // The square's corners need points of their own, or the outline would cut them off between
        // two steps. From the top (start 90) the corner at 45 is reached after 45 degrees and the
        // one at 315 after 135, so a half turn adds those two. Adding 720 keeps fmod's operand
        // positive.
        for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
            // Degrees swept from the start to reach this corner, going clockwise.
            float d = std::fmod(start - corner + 720.0f, 360.0f);
            if (d > 0 && d < sweep) {
                angles.push_back(d);
            }
        }
        // The corners were appended after the steps; unsorted, the fan would run back over itself
        // and blend some areas twice.
        std::sort(angles.begin(), angles.end());
        // The centre goes first because Fan builds its triangles around point 0, which keeps a
        // sweep of more than half a turn correct.
        std::vector<SDL_FPoint> points{{0.5f, 0.5f}};
        for (float d : angles) {
            float t = (start - d) * Deg2Rad;
            float c = std::cos(t), s = std::sin(t);
            // Stretches the direction until its larger component is 0.5, which puts the point on
            // the square's edge. At 45 degrees c and s are both about 0.707, so k is 0.707 and the
            // point is (1, 1).
            float k = 0.5f / std::max(std::fabs(c), std::fabs(s));
            points.push_back({0.5f + c * k, 0.5f + s * k});
        }
        return points;
    }
    }
    return {};
}

// A widget's picture held down under the pointer, or greyed when it cannot be used.
PictureLook LookOf(const Image& image) {
    auto* selectable = image.gameObject().GetComponent<Selectable>();
    // The look belongs to the one picture the widget names as its target; another image, even on
    // the same object, stays normal.
    if (!selectable || selectable->targetGraphic.get() != &image) {
        return PictureLook::Normal;
    }
    // Tested before the press, so a widget switched off while it is held shows as disabled.
    if (!selectable->IsInteractable()) {
        return PictureLook::Disabled;
    }
    const PointerEventData* pointer = EventSystem::PointerData(0);
    // The pointer must still be over the picture: sliding off while holding brings the normal look
    // back, and sliding on again presses it.
    if (pointer && pointer->pressed && pointer->pointerPress.get() == &image.gameObject() &&
        image.ContainsScreenPoint(pointer->position)) {
        return PictureLook::Pressed;
    }
    return PictureLook::Normal;
}

} // namespace

// Corner 0 is the origin, corner 1 lies along u and corner 3 along v; corner 2 is not read, so the
// quad is taken as a parallelogram. At (0.5, 0.5) this gives the midpoint of corners 1 and 3.
SDL_FPoint FrameRenderer::Quad::At(float u, float v) const {
    return {corner[0].x + (corner[1].x - corner[0].x) * u + (corner[3].x - corner[0].x) * v,
            corner[0].y + (corner[1].y - corner[0].y) * u + (corner[3].y - corner[0].y) * v};
}
// The length of the side, not its horizontal extent, so a turned picture still asks for art of its
// true size.
float FrameRenderer::Quad::Width() const {
    return std::hypot(corner[1].x - corner[0].x, corner[1].y - corner[0].y);
}
float FrameRenderer::Quad::Height() const {
    return std::hypot(corner[3].x - corner[0].x, corner[3].y - corner[0].y);
}

// Flips y as well: a point at RefHeight lands on _originY, the picture's top edge, and a point at
// 0 lands on its bottom edge.
SDL_FPoint FrameRenderer::ToOutput(Vector2 p) const {
    return {_originX + p.x * _scale, _originY + (RefHeight - p.y) * _scale};
}

// Sizes below 1 are raised to 1, which keeps _scale above zero; DrawTextBox divides by it.
void FrameRenderer::SetOutputSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // An unchanged size returns here, so repeated calls don't age the cached texts.
    if (width == _outputWidth && height == _outputHeight) {
        return;
    }
    _outputWidth = width;
    _outputHeight = height;
    // The smaller ratio fits the whole reference screen, and the spare space is split into two
    // equal bars. With ratios of 2 across and 1.5 down the scale is 1.5, leaving a quarter of
    // RefWidth in pixels at each side.
    _scale = std::min(static_cast<float>(width) / RefWidth, static_cast<float>(height) / RefHeight);
    _originX = (static_cast<float>(width) - RefWidth * _scale) / 2;
    _originY = (static_cast<float>(height) - RefHeight * _scale) / 2;
    // Whole pixels for the screen's edges, so the bars never bleed into the picture.
    int x0 = static_cast<int>(std::lround(_originX)), y0 = static_cast<int>(std::lround(_originY));
    // The far edges are rounded themselves, not the size. With an origin of 10.4 and a width of
    // 100.4 the edges are 10 and 111, so the width is 101, where rounding the width alone would
    // give 100.
    int x1 = static_cast<int>(std::lround(_originX + RefWidth * _scale));
    int y1 = static_cast<int>(std::lround(_originY + RefHeight * _scale));
    _screenRect = {x0, y0, x1 - x0, y1 - y0};
    _letterboxed = x0 > 0 || y0 > 0 || x1 < width || y1 < height;
    // Texts were drawn for the old size.
    for (auto& [key, cached] : _textCache) {
        // Old enough that the next Draw drops the entry unless it is used again. Halving the
        // minimum leaves room for the subtraction in Draw, which would overflow with the minimum
        // itself.
        cached.lastFrame = std::numeric_limits<int>::min() / 2;
    }
}

// Null means the whole picture: the screen rectangle when there are bars, no clip otherwise. A
// given rectangle is cut to the screen, so that a mask never lets a graphic paint over the bars.
void FrameRenderer::ClipTo(const SDL_Rect* rect) {
    if (!rect) {
        SDL_RenderSetClipRect(_renderer, _letterboxed ? &_screenRect : nullptr);
        return;
    }
    SDL_Rect clipped;
    if (!SDL_IntersectRect(rect, &_screenRect, &clipped)) {
        // An empty rectangle hides what is drawn next; passing null instead would remove the clip.
        clipped = {0, 0, 0, 0};
    }
    SDL_RenderSetClipRect(_renderer, &clipped);
}

// The text renderer is built from *_fonts, so the font library has to be initialised first.
// Members initialise in the order the class declares them, not in the order of this list. The SDL
// renderer is borrowed and is not destroyed here.
FrameRenderer::FrameRenderer(SDL_Renderer* renderer)
    : _renderer(renderer), _fonts(std::make_unique<FontLibrary>()),
      _text(std::make_unique<TextRenderer>(*_fonts)),
      _sprites(std::make_unique<SpriteLibrary>(renderer)) {}

// The cached textures belong to the SDL renderer, so that renderer must still exist when this
// object goes away.
FrameRenderer::~FrameRenderer() {
    for (auto& [key, cached] : _textCache) {
        if (cached.fill) {
            SDL_DestroyTexture(cached.fill);
        }
        if (cached.outline) {
            SDL_DestroyTexture(cached.outline);
        }
    }
}

void FrameRenderer::Draw() {
    // Advanced before anything is drawn, so texts used in this frame get an age of 0 in the
    // clean-up below.
    ++_frame;
    Camera* camera = Camera::main();
    // Without a main camera the world is drawn through a default view over black.
    CameraView view = camera ? camera->view() : CameraView{};
    SDL_Color background = camera ? ToSdl(camera->backgroundColor) : SDL_Color{0, 0, 0, 255};
    auto world = CollectWorld();
    auto canvases = Canvas::CollectDrawOrder();
    // A screen whose first picture is an opaque background over all of it needs no
    // clearing under it (a whole frame's worth of pixels saved in the software renderer).
    const bool covered =
        world.empty() ? StartsWithOpaqueBackground(canvases) : StartsWithOpaqueSprite(world.front(), view);
    // The last clip would also cut the background fill, and blending is off because the background
    // replaces what was there.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // The bars lie outside the area that `covered` speaks for, so with bars the whole output is
    // cleared to black even when the screen itself needs no background.
    if (_letterboxed) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        if (!covered) {
            SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, 255);
            SDL_RenderFillRect(_renderer, &_screenRect);
        }
    } else if (!covered) {
        // The alpha is fixed at 255; the camera's own background alpha has no effect.
        SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, 255);
        SDL_RenderClear(_renderer);
    }
    // Blending is the standing mode for the rest of the frame: FillRects relies on it for
    // translucent fills and returns to it after opaque ones.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    ClipTo(nullptr);
    DrawWorld(world, view);
    DrawCanvases(canvases);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _sprites->EndFrame();

    for (auto it = _textCache.begin(); it != _textCache.end();) {
        // An entry used in this frame has age 0 and goes once its age reaches 121. Entries marked
        // by SetOutputSize go at the first Draw that does not use them.
        if (_frame - it->second.lastFrame > TextCacheFrames) {
            if (it->second.fill) {
                SDL_DestroyTexture(it->second.fill);
            }
            if (it->second.outline) {
                SDL_DestroyTexture(it->second.outline);
            }
            // erase hands back the next entry, so the loop steps forward by hand only when nothing
            // was removed.
            it = _textCache.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- the world ----

void FrameRenderer::FindWorldRenderers() {
    // Which renderers there are, in hierarchy order, with the sorting group each belongs to:
    // worked out again only when the scenes' structure changed.
    _worldRenderers.clear();
    // Numbers the objects as they are visited; the numbers later break ties in the drawing order.
    // Ancestors must be numbered before their children, since operator[] would enter 0 for a
    // group's object not yet met.
    std::unordered_map<const GameObject*, int> index;
    int next = 0;
    for (Scene* scene : SceneManager::AllLoadedScenes()) {
        for (auto& root : scene->roots()) {
            root->VisitHierarchy(false, [&](const GameObject& go) {
                index[&go] = next++;
                auto sprites = go.GetComponents<SpriteRenderer>();
                auto texts = go.GetComponents<WorldText>();
                if (sprites.empty() && texts.empty()) {
                    return;
                }
                WorldRenderer found;
                found.self = index[&go];
                // Climbs from the object itself and stops at the nearest enabled group; a disabled
                // one is passed over in favour of one further up.
                for (const GameObject* g = &go; g && !found.group; g = g->parent()) {
                    if (auto* sg = g->GetComponent<SortingGroup>(); sg && sg->enabled()) {
                        found.group = sg;
                        found.groupIndex = index[g];
                    }
                }
                // One entry for each component, with either sprite or text set. CollectWorld and
                // DrawWorld tell the two kinds apart by whether sprite is null.
                for (auto* sprite : sprites) {
                    found.sprite = sprite;
                    found.text = nullptr;
                    _worldRenderers.push_back(found);
                }
                for (auto* text : texts) {
                    found.sprite = nullptr;
                    found.text = text;
                    _worldRenderers.push_back(found);
                }
            });
        }
    }
    // Remembers the structure this list was built from; CollectWorld rebuilds the list when the
    // numbers differ.
    _worldVersion = World::StructureVersion();
}

std::vector<FrameRenderer::WorldItem> FrameRenderer::CollectWorld() {
    if (_worldVersion != World::StructureVersion()) {
        FindWorldRenderers();
    }
    std::vector<WorldItem> items;
    items.reserve(_worldRenderers.size());
    for (const WorldRenderer& r : _worldRenderers) {
        const Component* component = r.sprite ? static_cast<const Component*>(r.sprite) : r.text;
        // Disabled components stay in the kept list, so this is asked each frame, as are the
        // layers and orders below.
        if (!component->enabled()) {
            continue;
        }
        const int ownLayer = r.sprite ? r.sprite->sortingLayerRank() : SortingLayer::Rank(r.text->sortingLayerName);
        const int ownOrder = r.sprite ? r.sprite->sortingOrder : r.text->sortingOrder;
        WorldItem item;
        item.sprite = r.sprite;
        item.text = r.text;
        // A group's members share the first three parts, so they sort as one block and their own
        // layer and order count only inside it. In a group with layer 2, order 5 and index 40,
        // orders 1 and 3 give (2, 5, 40, 0, 1, ...) and (2, 5, 40, 0, 3, ...). An ungrouped item
        // with layer 2 and order 5 has -1 in third place and is drawn before the group.
        item.key = r.group ? std::make_tuple(r.group->sortingLayerRank(), r.group->sortingOrder, r.groupIndex, ownLayer,
                                             ownOrder, r.self)
                           : std::make_tuple(ownLayer, ownOrder, -1, 0, 0, r.self);
        items.push_back(item);
    }
    // Components of one object share the last part of the key. When the rest is equal too, the
    // stable sort keeps their listed order, sprites before texts.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) { return a.key < b.key; });
    return items;
}

void FrameRenderer::DrawWorld(const std::vector<WorldItem>& items, const CameraView& view) {
    for (auto& item : items) {
        if (item.sprite) {
            DrawSprite(*item.sprite, view);
        } else {
            DrawWorldText(*item.text, view);
        }
    }
}

void FrameRenderer::DrawSprite(const SpriteRenderer& renderer, const CameraView& view) {
    if (renderer.color.a <= 0) {
        return;
    }
    Vector3 corners[4];
    renderer.WorldCorners(corners);
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        // The corners must arrive in Quad's order: lower left, lower right, upper right, upper
        // left.
        quad.corner[i] = ToOutput(view.WorldToScreenPoint(corners[i]));
    }
    Fill fill;
    // A material that carries a fill amount turns the sprite into a horizontal bar; a sprite
    // without one is drawn whole.
    if (renderer.sharedMaterial && renderer.sharedMaterial->HasFloat(Material::FillAmount)) {
        fill.method = Fill::Method::Horizontal;
        fill.amount = renderer.sharedMaterial->GetFloat(Material::FillAmount);
    }
    DrawPicture(renderer.sprite, quad, renderer.color, fill, renderer.flipX, renderer.flipY);
}

void FrameRenderer::DrawWorldText(const WorldText& text, const CameraView& view) {
    if (text.text.empty()) {
        return;
    }
    const Transform& t = text.gameObject().transform();
    Vector3 scale = t.lossyScale();
    float ppu = view.pixelsPerUnit();
    Vector2 centre = view.WorldToScreenPoint(t.position());
    // The absolute values keep the box's size positive when the object is mirrored by a negative
    // scale.
    float w = std::fabs(text.size.x * scale.x) * ppu;
    float h = std::fabs(text.size.y * scale.y) * ppu;
    // Still in reference units; DrawTextBox applies the output scale. A font size of 36 at 100
    // pixels per unit and scale 1 gives 36 * 0.1 * 100 = 360. The box is centred on the object,
    // hence the pivot of one half below.
    float pixelSize = text.fontSize * WorldTextUnitsPerPoint * ppu * std::fabs(scale.y);
    DrawTextBox(text, {centre.x - w / 2, centre.y - h / 2, w, h}, pixelSize, t.rotationZ(), {0.5f, 0.5f},
                text.EffectiveAlpha());
}

// ---- the canvases ----

FrameRenderer::Quad FrameRenderer::UiQuad(Rect r, Vector2 pivot, float turnDegrees) const {
    Vector2 p{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    // Counter-clockwise from the lower left, as Quad::At and AxisAligned expect; ToOutput then
    // turns y around.
    Vector2 local[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // Positive angles turn counter-clockwise, since y still points up here: at 90 degrees an
    // offset of (1, 0) from the pivot becomes (0, 1).
    float rad = turnDegrees * Deg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        Vector2 d = local[i] - p;
        // An unturned corner is passed on untouched. Going through the pivot and back could change
        // its last bits, and AxisAligned, which compares exactly, would then send the picture down
        // the slower triangle path.
        Vector2 turned =
            turnDegrees == 0 ? local[i] : Vector2{p.x + d.x * c - d.y * s, p.y + d.x * s + d.y * c};
        quad.corner[i] = ToOutput(turned);
    }
    return quad;
}

// Intersects the enabled masks on the object and its ancestors and sets the result as the
// renderer's clip. False means nothing of the graphic can show; the clip is then left as it was
// and the caller has to skip the graphic.
bool FrameRenderer::ApplyMasks(const GameObject& object) {
    bool any = false;
    Rect clip{0, 0, RefWidth, RefHeight};
    for (const GameObject* go = &object; go; go = go->parent()) {
        auto* mask = go->GetComponent<RectMask2D>();
        auto* rt = go->GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !rt) {
            continue;
        }
        Rect r = rt->screenRect();
        float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
        float x1 = std::min(clip.x + clip.width, r.x + r.width),
              y1 = std::min(clip.y + clip.height, r.y + r.height);
        // Spans of 0 to 100 and 60 to 200 leave 60 to 100. Masks that don't meet give a size of 0,
        // not a negative one, and it stays 0 through the remaining ancestors.
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        any = true;
    }
    if (!any) {
        // The graphic before may have been masked, so its clip has to be undone even though this
        // one has no mask.
        ClipTo(nullptr);
        return true;
    }
    if (clip.width <= 0 || clip.height <= 0) {
        return false;
    }
    SDL_FPoint upperLeft = ToOutput({clip.x, clip.y + clip.height});
    SDL_FPoint lowerRight = ToOutput({clip.x + clip.width, clip.y});
    // Rounded outwards, so pixels partly inside the mask still show: 10.4 to 20.2 becomes 10 to
    // 21, a width of 11.
    int x0 = static_cast<int>(std::floor(upperLeft.x)), y0 = static_cast<int>(std::floor(upperLeft.y));
    SDL_Rect rect{x0, y0, static_cast<int>(std::ceil(lowerRight.x)) - x0,
                  static_cast<int>(std::ceil(lowerRight.y)) - y0};
    ClipTo(&rect);
    return true;
}

// Draw leaves out the background when this is true, so the answer must match what DrawSprite
// really paints; otherwise pixels of an earlier frame would show through.
bool FrameRenderer::StartsWithOpaqueSprite(const WorldItem& first, const CameraView& view) {
    // The world's first sprite drawn as an opaque picture over the whole screen (a kitchen's
    // room): drawn as DrawSprite draws it, copied without blending.
    const SpriteRenderer* renderer = first.sprite;
    // A world text has no sprite pointer and fails here, as do flat colours, see-through tints and
    // bars with a fill amount.
    if (!renderer || renderer->sprite.empty() || renderer->color.a < 1 ||
        (renderer->sharedMaterial && renderer->sharedMaterial->HasFloat(Material::FillAmount))) {
        return false;
    }
    Vector3 corners[4];
    renderer->WorldCorners(corners);
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        quad.corner[i] = ToOutput(view.WorldToScreenPoint(corners[i]));
    }
    if (!AxisAligned(quad)) {
        return false;
    }
    // Corners 3 and 1 are the upper left and lower right, enough to bound an upright quad. The
    // slack forgives rounding of a hundredth of a pixel in the camera's arithmetic.
    constexpr float Slack = 0.01f;
    const SDL_Rect& screen = _screenRect;
    if (quad.corner[3].x > static_cast<float>(screen.x) + Slack || quad.corner[3].y > static_cast<float>(screen.y) + Slack ||
        quad.corner[1].x < static_cast<float>(screen.x + screen.w) - Slack ||
        quad.corner[1].y < static_cast<float>(screen.y + screen.h) - Slack) {
        return false;
    }
    // Asked for with the same size and colour as DrawPicture will use, so the test is about the
    // picture that gets drawn.
    const auto& art = _sprites->Get(renderer->sprite, quad.Width(), quad.Height(), renderer->color);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // The blend mode NONE marks a texture as opaque, the same mark FadeBlend looks for. If the
    // mode can't be read, the answer is false and the background is painted.
    return art.texture && art.inset == 0 && SDL_GetTextureBlendMode(art.texture, &mode) == 0 &&
           mode == SDL_BLENDMODE_NONE;
}

bool FrameRenderer::StartsWithOpaqueBackground(const std::vector<Canvas::Batch>& canvases) {
    for (const auto& batch : canvases) {
        for (Graphic* graphic : batch.graphics) {
            // The same test as in DrawCanvases, so the graphic judged here is the first one that
            // reaches drawing.
            if (!graphic->isActiveAndEnabled() || !graphic->rectTransform()) {
                continue;
            }
            // The first graphic drawn decides: a plain colour, opaque, upright, unmasked,
            // over the whole screen.
            auto* image = dynamic_cast<Image*>(graphic);
            // Graphics other than an Image fail through the null cast. The effective alpha counts
            // besides the colour's own because DrawImage paints with it.
            if (!image || !image->sprite.empty() || image->type == Image::Type::Filled ||
                image->color.a < 1 || image->EffectiveAlpha() < 1 ||
                image->gameObject().transform().rotationZ() != 0) {
                return false;
            }
            // An enabled mask on the object or above it ends the test, even one large enough to
            // hide nothing. The cost is just an unneeded clear.
            for (const GameObject* go = &image->gameObject(); go; go = go->parent()) {
                if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
                    return false;
                }
            }
            Rect r = image->rectTransform()->screenRect();
            return r.x <= 0 && r.y <= 0 && r.x + r.width >= RefWidth && r.y + r.height >= RefHeight;
        }
    }
    return false;
}

void FrameRenderer::DrawCanvases(const std::vector<Canvas::Batch>& canvases) {
    for (auto& batch : canvases) {
        for (Graphic* graphic : batch.graphics) {
            if (!graphic->isActiveAndEnabled() || !graphic->rectTransform()) {
                continue;
            }
            // The clip is set for each graphic before it is drawn. The direct writes into the
            // software target read it back from the renderer, so they obey the masks as well.
            if (!ApplyMasks(graphic->gameObject())) {
                continue;
            }
            if (auto* image = dynamic_cast<Image*>(graphic)) {
                DrawImage(*image);
            } else if (auto* raw = dynamic_cast<RawImage*>(graphic)) {
                DrawRawImage(*raw);
            } else if (auto* text = dynamic_cast<Text*>(graphic)) {
                DrawUiText(*text);
            }
        }
    }
    // Removes the clip the last masked graphic left behind.
    ClipTo(nullptr);
}

void FrameRenderer::DrawImage(const Image& image) {
    float alpha = image.EffectiveAlpha();
    if (alpha <= 0) {
        return;
    }
    RectTransform* rt = image.rectTransform();
    Rect r = rt->screenRect();
    if (image.preserveAspect && !image.sprite.empty()) {
        const auto& art = _sprites->Get(image.sprite, r.width, r.height, image.color);
        // The checks guard the divisions below; when art or box has no size, the box is used as it
        // is.
        if (art.texture && art.width > 0 && art.height > 0 && r.width > 0 && r.height > 0) {
            float aspect = static_cast<float>(art.width) / static_cast<float>(art.height);
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                // The spare width is shared out by the pivot, so the pivot point stays where it
                // was and the picture still turns about it. A square picture in a 200 by 100 box
                // becomes 100 wide and, with a pivot of 0.5, moves right by 50.
                r.x += (r.width - w) * rt->pivot.x;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) * rt->pivot.y;
                r.height = h;
            }
        }
    }
    Fill fill;
    if (image.type == Image::Type::Filled) {
        fill.amount = image.fillAmount;
        fill.origin = image.fillOrigin;
        // A fill method other than horizontal or vertical is drawn as the radial one.
        fill.method = image.fillMethod == Image::FillMethod::Horizontal ? Fill::Method::Horizontal
                      : image.fillMethod == Image::FillMethod::Vertical ? Fill::Method::Vertical
                                                                        : Fill::Method::Radial360;
    }
    Color tint = image.color;
    // The effective alpha replaces the colour's alpha; it is not multiplied with it.
    tint.a = alpha;
    DrawPicture(image.sprite, UiQuad(r, rt->pivot, image.gameObject().transform().rotationZ()), tint, fill, false,
                false, LookOf(image));
}

void FrameRenderer::DrawRawImage(const RawImage& image) {
    float alpha = image.EffectiveAlpha();
    if (alpha <= 0) {
        return;
    }
    RectTransform* rt = image.rectTransform();
    Quad quad = UiQuad(rt->screenRect(), rt->pivot, image.gameObject().transform().rotationZ());
    Color tint = image.color;
    tint.a = alpha;
    int w = 0, h = 0;
    SDL_Texture* texture = image.texture.empty() ? nullptr : _sprites->File(image.texture, w, h);
    if (!texture) {
        // With no file texture, DrawPicture takes over: an empty name gives a flat colour, another
        // name is looked up as a sprite.
        DrawPicture(image.texture, quad, tint, {});
        return;
    }
    // The uv rectangle picks the part of the texture shown (v up).
    const Rect& uv = image.uvRect;
    std::vector<SDL_FPoint> points, uvs;
    for (SDL_FPoint p : std::vector<SDL_FPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        points.push_back(quad.At(p.x, p.y));
        // Texture rows run downwards, so v is turned around. For a uv rectangle of (0, 0, 0.5, 1)
        // the lower left corner reads (0, 1) and the upper right (0.5, 0), the left half of the
        // file.
        uvs.push_back({uv.x + p.x * uv.width, 1 - (uv.y + p.y * uv.height)});
    }
    Fan(texture, points, uvs, ToSdl(tint));
}

void FrameRenderer::DrawUiText(const Text& text) {
    if (text.text.empty()) {
        return;
    }
    RectTransform* rt = text.rectTransform();
    // The font follows the vertical scale alone, and its absolute value keeps mirrored text at a
    // positive size.
    float scale = std::fabs(text.gameObject().transform().lossyScale().y);
    DrawTextBox(text, rt->screenRect(), text.fontSize * scale, text.gameObject().transform().rotationZ(),
                rt->pivot, text.EffectiveAlpha());
}

FrameRenderer::CachedText& FrameRenderer::TextTextures(const Text& text, const TextStyle& style) {
    // The key holds what changes the rendered pixels. The separators stop neighbouring numbers
    // from running together, as size 12 with wrap 340 and size 123 with wrap 40 would. The colour
    // is left out because the textures are tinted when drawn, so a colour change renders nothing
    // anew.
    std::string key = text.text;
    key += '\x1f';
    key += style.font + '\x1f' + std::to_string(style.pixelSize) + '\x1f' + std::to_string(style.wrapWidth) +
           '\x1f' + std::to_string(static_cast<int>(style.alignment)) + (style.rightToLeft ? "r" : "l") +
           std::to_string(style.outline) + '\x1f' + std::to_string(text.shapeVersion());
    auto it = _textCache.find(key);
    if (it == _textCache.end()) {
        CachedText cached;
        // A text that renders to nothing is cached too, as an entry without textures, so it is not
        // tried again each frame while it stays in use.
        TextImage image = _text->Render(text.text, style);
        if (image.fill) {
            cached.fill = SDL_CreateTextureFromSurface(_renderer, image.fill.get());
            cached.width = image.width;
            cached.height = image.height;
        }
        if (image.outline) {
            cached.outline = SDL_CreateTextureFromSurface(_renderer, image.outline.get());
        }
        for (SDL_Texture* t : {cached.fill, cached.outline}) {
            if (t) {
                // A new texture takes over its surface's blend mode, so blending is set explicitly
                // for both layers.
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            }
        }
        it = _textCache.emplace(key, cached).first;
    }
    // Stamped on a hit and on a new entry alike; without it Draw's clean-up would drop a text
    // still on screen.
    it->second.lastFrame = _frame;
    return it->second;
}

void FrameRenderer::DrawTextBox(const Text& text, Rect box, float pixelSize, float turnDegrees, Vector2 pivot,
                                float alpha) {
    // Laid out and drawn at the output's pixels; the box stays in reference units.
    pixelSize *= _scale;
    // Text below one output pixel is skipped before it can take a place in the cache.
    if (alpha <= 0 || pixelSize < 1) {
        return;
    }
    TextStyle style;
    style.font = text.font;
    style.pixelSize = static_cast<int>(std::lround(pixelSize));
    style.rightToLeft = text.isRightToLeftText;
    style.alignment = text.alignment;
    // A wrap width of 0 stands for no wrapping, so a wrapped text in a very narrow box gets at
    // least 1.
    style.wrapWidth = text.wordWrapping ? std::max(1, static_cast<int>(std::lround(box.width * _scale))) : 0;
    Color outlineColor{};
    if (auto material = FontMaterial::Find(text.fontMaterial); material && material->outlineThickness > 0) {
        // The width grows with the font: a thickness of 0.2 at 40 pixels gives 0.2 * 0.2 * 40 =
        // 1.6, rounded to 2. The minimum of 1 keeps a thin outline from vanishing at small sizes.
        style.outline =
            std::max(1, static_cast<int>(std::lround(material->outlineThickness * 0.2f * pixelSize)));
        outlineColor = material->outlineColor;
    }
    CachedText& cached = TextTextures(text, style);
    if (!cached.fill) {
        return;
    }
    // The text's block sits in the box by its alignment, centred vertically; the
    // outline's margin hangs outside the box.
    float w = static_cast<float>(cached.width) / _scale, h = static_cast<float>(cached.height) / _scale;
    // Texture pixels are divided by _scale because ToOutput multiplies by it again: 30 pixels at a
    // scale of 1.5 are 20 units here and 30 pixels on the output, so the glyphs are not resampled.
    float pad = static_cast<float>(style.outline) / _scale;
    // With an outline of 3 pixels at a scale of 1.5 the pad is 2 units, so left-aligned text in a
    // box at 10 starts at 8 and its letters at 10. Centred text needs no correction.
    float x = text.alignment == TextAlignment::Left    ? box.x - pad
              : text.alignment == TextAlignment::Right ? box.x + box.width - w + pad
                                                       : box.x + (box.width - w) / 2;
    float y = box.y + (box.height - h) / 2;
    // Turned about the box's pivot, like the box itself.
    Vector2 p{box.x + box.width * pivot.x, box.y + box.height * pivot.y};
    Rect r{x, y, w, h};
    // The same turn as in UiQuad, but about the box's pivot p; UiQuad would turn the block about a
    // pivot within its own, usually smaller, rectangle.
    Vector2 local[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    float rad = turnDegrees * Deg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        Vector2 d = local[i] - p;
        quad.corner[i] =
            ToOutput(turnDegrees == 0 ? local[i] : Vector2{p.x + d.x * c - d.y * s, p.y + d.x * s + d.y * c});
    }
    // The outline goes below the fill, on the same quad. Its own alpha is kept and faded by the
    // text's, whereas the fill takes the text's effective alpha alone.
    if (cached.outline) {
        Color oc = outlineColor;
        oc.a *= alpha;
        DrawTextured(cached.outline, quad, oc, {}, false, false);
    }
    Color fc = text.color;
    fc.a = alpha;
    DrawTextured(cached.fill, quad, fc, {}, false, false);
}

// ---- pictures ----

void FrameRenderer::DrawPicture(const std::string& sprite, const Quad& quad, Color tint, const Fill& fill,
                                bool flipX, bool flipY, PictureLook look) {
    // The fill amount counts only when a method is set, so a whole picture is not hidden by an
    // amount of 0.
    if (tint.a <= 0 || (fill.method != Fill::Method::None && fill.amount <= 0)) {
        return;
    }
    if (sprite.empty()) {
        DrawSolid(quad, tint, fill);
        return;
    }
    const auto& art = _sprites->Get(sprite, quad.Width(), quad.Height(), tint, look);
    // A name that yields no texture draws nothing, unlike an empty name, which means a flat
    // colour.
    if (!art.texture) {
        return;
    }
    // A baked tint is already in the pixels, so just the alpha is left to apply. Tinting again
    // would darken the picture twice: a grey of 0.5 would end as 0.25.
    Color shown = art.bakedTint ? Color{1, 1, 1, tint.a} : tint;
    if (art.inset > 0 && fill.method == Fill::Method::None && AxisAligned(quad)) {
        // A panel that holds still is drawn from one picture of its size: one copy, not
        // nine stretched pieces.
        const auto& whole = _sprites->WholePanel(sprite, art, quad.Width(), quad.Height(), shown, look);
        // An inset of 0 tells that a picture of the whole panel came back. Otherwise the code goes
        // on below and cuts the panel into nine pieces.
        if (whole.inset == 0) {
            // The tint was handed to WholePanel with the request, so the panel is painted in white
            // with the alpha alone.
            const Color painted{1, 1, 1, shown.a};
            if (!CopyIntoTarget(whole, quad, painted, false, false)) {
                DrawTextured(whole.texture, quad, painted, fill, false, false);
            }
            return;
        }
    }
    // A successful direct copy has drawn the picture and ends here; false means nothing was drawn
    // and the ways below must do it.
    if (art.inset == 0 && fill.method == Fill::Method::None && CopyIntoTarget(art, quad, shown, flipX, flipY)) {
        return;
    }
    if (art.inset > 0) {
        DrawSliced(art, quad, shown, fill);
    } else {
        DrawTextured(art.texture, quad, shown, fill, flipX, flipY);
    }
}

void FrameRenderer::DrawSliced(const SpriteLibrary::Art& art, const Quad& quad, Color tint, const Fill& fill) {
    // The nine pieces are upright rectangles, so a turned or radially filled panel is stretched as
    // one picture, its corners included.
    if (fill.method == Fill::Method::Radial360 || !AxisAligned(quad)) {
        DrawTextured(art.texture, quad, tint, fill, false, false);
        return;
    }
    // Nine pieces: the corners keep their size (shrunk only when the box is smaller than
    // two corners), the edges and the middle stretch. A fill shortens the box itself.
    auto poly = FillPolygon(fill);
    // Points 0 and 2 are the filled part's lower left and upper right. Output y grows downwards,
    // so the top edge is hi.y and the height is lo.y - hi.y.
    SDL_FPoint lo = quad.At(poly[0].x, poly[0].y), hi = quad.At(poly[2].x, poly[2].y);
    float x = lo.x, y = hi.y, w = hi.x - lo.x, h = lo.y - hi.y;
    if (w <= 0 || h <= 0) {
        return;
    }
    float inset = static_cast<float>(art.inset);
    // One factor serves both directions, so the corners keep their proportions. An inset of 20 in
    // a box of 30 by 100 gives min(1, 0.75, 2.5) = 0.75, corners of 15 and no middle column.
    // DrawPicture calls this with an inset above 0, so the divisors aren't zero.
    float k = std::min({1.0f, w / (2 * inset), h / (2 * inset)});
    float c = inset * k;
    float tw = static_cast<float>(art.width), th = static_cast<float>(art.height);
    // The source is cut at the full inset even when the drawn corners shrink, so a corner's whole
    // picture is squeezed into the smaller space.
    const float sx[4] = {0, inset, tw - inset, tw}, sy[4] = {0, inset, th - inset, th};
    const float dx[4] = {x, x + c, x + w - c, x + w}, dy[4] = {y, y + c, y + h - c, y + h};
    SDL_Color col = ToSdl(tint);
    SDL_SetTextureColorMod(art.texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(art.texture, col.a);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SDL_Rect src{static_cast<int>(sx[column]), static_cast<int>(sy[row]),
                         static_cast<int>(sx[column + 1] - sx[column]), static_cast<int>(sy[row + 1] - sy[row])};
            SDL_FRect dst{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            // Pieces without area, such as the middle column of a narrow box, are left out.
            if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) {
                SDL_RenderCopyF(_renderer, art.texture, &src, &dst);
            }
        }
    }
    // Colour and alpha modulation stay on the texture, which other draws share, so they go back to
    // neutral.
    SDL_SetTextureColorMod(art.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(art.texture, 255);
}

void FrameRenderer::Triangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                              const std::vector<int>& indices) {
    if (vertices.size() < 3) {
        return;
    }
    SDL_RenderGeometry(_renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Joins point 0 to each following pair: five points give (0,1,2), (0,2,3) and (0,3,4). The outline
// must therefore be fully visible from its first point.
void FrameRenderer::Fan(SDL_Texture* texture, const std::vector<SDL_FPoint>& points,
                        const std::vector<SDL_FPoint>& uvs, SDL_Color color) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (size_t i = 0; i < points.size(); ++i) {
        // Missing uvs become (0, 0), which lets DrawSolid pass none along with its null texture.
        vertices.push_back({points[i], color, i < uvs.size() ? uvs[i] : SDL_FPoint{0, 0}});
    }
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    Triangles(texture, vertices, indices);
}

// Exact comparison on purpose of the plain blit: the slightest turn counts as turned. A mirrored
// or empty quad fails as well, so callers may rely on a positive width and height.
bool FrameRenderer::AxisAligned(const Quad& quad) {
    return quad.corner[0].y == quad.corner[1].y && quad.corner[0].x == quad.corner[3].x &&
           quad.corner[1].x > quad.corner[0].x && quad.corner[3].y < quad.corner[0].y;
}

namespace {
// An opaque picture is copied without blending; while it fades (drawn with some
// transparency) it blends for the time of the draw.
class FadeBlend {
public:
    // Acts only on a texture marked opaque and drawn with an alpha below 1; otherwise _texture
    // stays null and the destructor changes nothing.
    FadeBlend(SDL_Texture* texture, float alpha) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        if (texture && alpha < 1.0f && SDL_GetTextureBlendMode(texture, &mode) == 0 && mode == SDL_BLENDMODE_NONE) {
            _texture = texture;
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    ~FadeBlend() {
        if (_texture) {
            SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
        }
    }
    // Not copyable, since a copy's end would switch blending off while the first object still
    // needs it.
    FadeBlend(const FadeBlend&) = delete;
    FadeBlend& operator=(const FadeBlend&) = delete;

private:
    SDL_Texture* _texture = nullptr;
};
} // namespace

void FrameRenderer::DrawTextured(SDL_Texture* texture, const Quad& quad, Color tint, const Fill& fill,
                                 bool flipX, bool flipY) {
    // Lives until the function returns, so it covers the blit, its early return and the triangles.
    FadeBlend fade(texture, tint.a);
    if (fill.method != Fill::Method::Radial360 && AxisAligned(quad)) {
        // The common upright picture: a plain blit is many times faster than triangles.
        auto poly = FillPolygon(fill);
        float u0 = poly[0].x, v0 = poly[0].y, u1 = poly[2].x, v1 = poly[2].y;
        SDL_FPoint lo = quad.At(u0, v0), hi = quad.At(u1, v1);
        SDL_FRect dst{lo.x, hi.y, hi.x - lo.x, lo.y - hi.y};
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // A flipped picture takes its source from the opposite side, and the SDL flip then mirrors
        // it. A horizontal fill of 0.25 from the left reads u from 0.75 to 1 when flipX is set.
        float su0 = flipX ? 1 - u1 : u0, su1 = flipX ? 1 - u0 : u1;
        float sv0 = flipY ? v0 : 1 - v1, sv1 = flipY ? v1 : 1 - v0; // texture rows run downwards
        // At least one texel is taken, so a very thin fill still has something to stretch.
        SDL_Rect src{static_cast<int>(std::lround(su0 * tw)), static_cast<int>(std::lround(sv0 * th)),
                     std::max(1, static_cast<int>(std::lround((su1 - su0) * tw))),
                     std::max(1, static_cast<int>(std::lround((sv1 - sv0) * th)))};
        if (src.x == 0 && src.y == 0 && src.w == tw && src.h == th && std::fabs(dst.w - static_cast<float>(tw)) < 0.5f &&
            std::fabs(dst.h - static_cast<float>(th)) < 0.5f) {
            // A picture painted at the box's own size lands on whole pixels: copied as it
            // is, never resampled.
            dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(tw), static_cast<float>(th)};
        }
        SDL_Color c = ToSdl(tint);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(_renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        // Put back to neutral for the next draw of this texture, as in DrawSliced.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    std::vector<SDL_FPoint> points, uvs;
    // Turned quads and radial fills arrive here. The uvs follow the polygon's points, with v
    // turned around unless flipY already does so.
    for (SDL_FPoint p : FillPolygon(fill)) {
        points.push_back(quad.At(p.x, p.y));
        uvs.push_back({flipX ? 1 - p.x : p.x, flipY ? p.y : 1 - p.y});
    }
    Fan(texture, points, uvs, ToSdl(tint));
}

void FrameRenderer::DrawSolid(const Quad& quad, Color color, const Fill& fill) {
    // An upright fill becomes one rectangle, which FillRects may write straight into the target;
    // other shapes go as triangles without a texture.
    if (fill.method != Fill::Method::Radial360 && AxisAligned(quad)) {
        auto poly = FillPolygon(fill);
        SDL_FPoint lo = quad.At(poly[0].x, poly[0].y), hi = quad.At(poly[2].x, poly[2].y);
        SDL_FRect rect{lo.x, hi.y, hi.x - lo.x, lo.y - hi.y};
        FillRects(&rect, 1, ToSdl(color));
        return;
    }
    std::vector<SDL_FPoint> points;
    for (SDL_FPoint p : FillPolygon(fill)) {
        points.push_back(quad.At(p.x, p.y));
    }
    Fan(nullptr, points, {}, ToSdl(color));
}

void FrameRenderer::FillRects(const SDL_FRect* rects, int count, SDL_Color color) {
    if (color.a == 255) {
        // An opaque fill replaces what is below: far cheaper than blending every pixel.
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, 255);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectsF(_renderer, rects, count);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    for (int i = 0; i < count; ++i) {
        // A rectangle that was not written directly goes to the renderer's queue, with the
        // blending Draw has set up.
        if (!BlendRectIntoTarget(rects[i], color)) {
            SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(_renderer, &rects[i]);
        }
    }
}

namespace {
// Pixels laid out as the frame renderer writes them itself: 32 bits, blue in the lowest byte,
// alpha (or nothing) in the highest, as in offscreen surfaces and most windows' surfaces. A
// target of another layout is drawn only through the renderer.
bool WritableDirectly(const SDL_Surface* surface) {
    return surface && (surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                       surface->format->format == SDL_PIXELFORMAT_RGB888);
}
} // namespace

// The surface is borrowed and has to be the one _renderer draws into, since the direct writes
// share its coordinates and clip. A null or differently laid out surface turns direct writing off,
// and the sprite library is told whether spans are needed.
void FrameRenderer::SetSoftwareTarget(SDL_Surface* surface) {
    _softwareTarget = WritableDirectly(surface) ? surface : nullptr;
    _sprites->KeepSpans(_softwareTarget != nullptr);
}

// Writes the art's spans straight into the target's pixels. False means nothing was drawn and the
// caller must use the renderer. The queue is flushed before the write, or draws made earlier would
// land on top of the picture later.
bool FrameRenderer::CopyIntoTarget(const SpriteLibrary::Art& art, const Quad& quad, Color tint, bool flipX,
                                   bool flipY) {
    SDL_Surface* target = _softwareTarget;
    // The span copy takes an alpha but no colour, flip or turn, so a tint darker than white has to
    // go through the renderer.
    if (!target || !art.spans || flipX || flipY || !AxisAligned(quad) || tint.r < 1 || tint.g < 1 || tint.b < 1 ||
        tint.a <= 0) {
        return false;
    }
    const float w = quad.corner[1].x - quad.corner[0].x, h = quad.corner[0].y - quad.corner[3].y;
    // Spans are not scaled, so the box has to match the painted size to within half a pixel.
    if (std::fabs(w - static_cast<float>(art.spans->width())) >= 0.5f ||
        std::fabs(h - static_cast<float>(art.spans->height())) >= 0.5f) {
        return false;
    }
    // The span copy bypasses the renderer, so the clip is fetched and handed over; without one the
    // whole surface counts.
    SDL_Rect clip{0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(_renderer)) {
        SDL_RenderGetClipRect(_renderer, &clip);
    }
    // What was queued before lies below.
    SDL_RenderFlush(_renderer);
    art.spans->DrawInto(target, static_cast<int>(std::round(quad.corner[3].x)),
                        static_cast<int>(std::round(quad.corner[3].y)), clip,
                        static_cast<uint8_t>(std::lround(std::min(tint.a, 1.0f) * 255)));
    return true;
}

// True means the rectangle is dealt with, including when nothing of it is visible; false sends the
// caller to the renderer. FillRects passes colours with an alpha below 255.
bool FrameRenderer::BlendRectIntoTarget(const SDL_FRect& rect, SDL_Color color) {
    // Only worth it for large areas; small ones stay in the renderer's queue.
    constexpr float MinimumPixels = 4096;
    SDL_Surface* target = _softwareTarget;
    // 64 by 64 is 4096 and is written directly, while 100 by 40 is 4000 and stays queued, which
    // spares a flush.
    if (!target || rect.w * rect.h < MinimumPixels) {
        return false;
    }
    if (color.a == 0) {
        return true;
    }
    // Whole pixels as the software renderer takes them, within the clip and the picture.
    SDL_Rect area{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(1, static_cast<int>(rect.w)),
                  std::max(1, static_cast<int>(rect.h))};
    // The surface's own bounds are always part of the cut, because the loops below write to memory
    // without further checks.
    SDL_Rect bounds{0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(_renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(_renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) {
            return true;
        }
    }
    if (!SDL_IntersectRect(&area, &bounds, &area)) {
        return true;
    }
    // What was queued before lies below.
    SDL_RenderFlush(_renderer);
    // Locked after the flush, so the renderer is done with the surface. If locking fails, no pixel
    // has been changed and the renderer can still draw the rectangle.
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
        return false;
    }
    // dst = src * a + dst * (1 - a) per channel, the renderer's blend, with an exact
    // division by 255 (rounded). Two channels at a time in the halves of a 32-bit word:
    // no half ever exceeds 16 bits, and the loop is plain integer work the compiler
    // vectorises.
    const Uint32 keep = 255u - color.a;
    // The source's share, worked out once for the whole area: red in the upper half and blue in
    // the lower. Each is at most 255 * 255 = 65025, so neither spills into the other.
    const Uint32 addRB = ((static_cast<Uint32>(color.r) << 16) | color.b) * color.a;
    // Alpha is blended as a full 255 times color.a, so an opaque target pixel stays opaque.
    const Uint32 addAG = ((255u << 16) | color.g) * color.a;
    // Divides both halves by 255 with rounding. For 32640, which is 128 * 255, adding 128 gives
    // 32768; adding its upper byte, 128, gives 32896, and the shift leaves 128. Even 65025 reaches
    // just 65407, so no carry crosses the halves.
    auto div255 = [](Uint32 v) {
        v += 0x00800080u;
        return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
#ifdef __SSE2__
    // Four pixels at a time, each channel in a 16-bit lane (memory order B, G, R, A).
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(keep));
    // Products up to 65025 don't fit a signed short, but just their 16 bits matter: the additions
    // work on bits and the shifts in blend are unsigned.
    const auto lane = [](Uint32 v) { return static_cast<short>(static_cast<Uint16>(v)); };
    const Uint32 addB = color.b * Uint32{color.a}, addG = color.g * Uint32{color.a},
                 addR = color.r * Uint32{color.a}, addA = 255u * color.a;
    // The arguments run from the highest lane down, so blue ends in the lowest lane of each of the
    // two pixels.
    const __m128i addLanes = _mm_set_epi16(lane(addA), lane(addR), lane(addG), lane(addB), lane(addA), lane(addR),
                                           lane(addG), lane(addB));
    const __m128i half = _mm_set1_epi16(128);
    const auto blend = [&](__m128i channels) {
        // Keeping the low 16 bits of the product is enough, as it never exceeds 65025. The rest is
        // div255's arithmetic, so both loops give the same colours.
        __m128i v = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(channels, keepLanes), addLanes), half);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
#endif
    for (int y = area.y; y < area.y + area.h; ++y) {
        // The pitch is in bytes and may include padding, so the row is found in bytes before the
        // pointer becomes one to pixels.
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + area.x;
        // Shared by both loops: in a row of 10 the first handles pixels 0 to 7 and the second
        // finishes 8 and 9. Without SSE2 the second does the whole row.
        int x = 0;
#ifdef __SSE2__
        for (; x + 4 <= area.w; x += 4) {
            // The area can begin at any pixel, so the load and store must not assume 16-byte
            // alignment.
            __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            // Interleaving with zero widens the bytes to 16-bit lanes, two pixels in each half;
            // the pack below narrows them again without loss, as the results are at most 255.
            __m128i low = blend(_mm_unpacklo_epi8(pixels, zero));
            __m128i high = blend(_mm_unpackhi_epi8(pixels, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
        }
#endif
        for (; x < area.w; ++x) {
            const Uint32 d = row[x];
            const Uint32 rb = div255((d & 0x00FF00FFu) * keep + addRB);
            // Green and alpha are shifted down into the places of blue and red for the same
            // arithmetic, then moved back up when the pixel is put together.
            const Uint32 ag = div255(((d >> 8) & 0x00FF00FFu) * keep + addAG);
            row[x] = rb | (ag << 8);
        }
    }
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
    return true;
}

// Measures in reference units, without the output scale, so a layout does not change with the
// window. A maxWidth of 0 or less means no wrapping, and no outline is asked for, in keeping with
// DrawTextBox, which hangs that margin outside the box.
Vector2 FrameRenderer::MeasureText(const Text& text, float maxWidth) {
    TextStyle style;
    style.font = text.font;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize)));
    style.rightToLeft = text.isRightToLeftText;
    style.alignment = text.alignment;
    style.wrapWidth = maxWidth > 0 ? static_cast<int>(std::lround(maxWidth)) : 0;
    return _text->Measure(text.text, style);
}

} // namespace engine::sdl
