/*
 * Draws the loaded scenes offscreen and reports what a player could not read or use.
 * ExpectLayoutOk calls LayoutCheck::Check, which runs one Pass at 1080x1920 and one at 540x960 and
 * merges their findings by key. A Pass collects the texts and controls of the topmost layer, draws
 * the frame with and without its texts, and works out from the difference where each text's pixels
 * are; the checks then read those shared lists and frames. Keys are made of the kind of problem
 * and object names, so they stay the same between sizes and runs. While it lives, a LayoutCheck
 * also supplies the global text measurer.
 */
#include "tests/screens/LayoutCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <iostream>
#include <sstream>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/FontMaterial.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RawImage.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ScrollRect.h"
#include "engine/Selectable.h"
#include "engine/Text.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SpriteManifest.h"
#include "shell/LocalizationManager.h"

namespace screens {

namespace {

using engine::Rect;

// Rectangles in this code are in these reference units with y growing upwards; pixel rows grow
// downwards, and ToPixels and FindInk convert between the two.
constexpr float ScreenW = engine::Screen::ReferenceWidth;
constexpr float ScreenH = engine::Screen::ReferenceHeight;
// The WCAG minimum for normal-size text, applied here to large text as well.
constexpr float MinContrast = 4.5f;

// Rectangles that do not meet give a zero size, not a negative one: spans 0..10 and 20..30 give x0
// = 20, x1 = 10 and a width of 0. Callers can therefore compare the size directly or ask Empty.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
bool Empty(const Rect& r) { return r.width <= 0 || r.height <= 0; }
// Both sides must reach 95%, so a full-width header bar does not count as a screen-wide layer.
bool ScreenWide(const Rect& r) { return r.width >= ScreenW * 0.95f && r.height >= ScreenH * 0.95f; }

// Names the object and up to two parents: D in A/B/C/D gives B/C/D. The finding keys are built
// from this, so renaming or moving an object changes its key, and objects that share their last
// three names share one key.
std::string PathOf(const engine::GameObject& go) {
    std::string path = go.name();
    const engine::GameObject* p = go.parent();
    for (int i = 0; i < 2 && p; ++i, p = p->parent()) {
        path = p->name() + "/" + path;
    }
    return path;
}

// An object counts as below itself, so a text on the button's own object is treated as that
// button's label.
bool IsBelow(const engine::GameObject& child, const engine::GameObject& ancestor) {
    for (const engine::GameObject* go = &child; go; go = go->parent()) {
        if (go == &ancestor) {
            return true;
        }
    }
    return false;
}

// The part of the screen a graphic can show in: the screen within every mask above it.
// `scrolled` tells whether a scroll list's viewport is among them (rows cut by it are meant).
Rect ClipOf(const engine::GameObject& go, bool& scrolled) {
    Rect clip{0, 0, ScreenW, ScreenH};
    scrolled = false;
    for (const engine::GameObject* p = &go; p; p = p->parent()) {
        auto* mask = p->GetComponent<engine::RectMask2D>();
        auto* rt = p->GetComponent<engine::RectTransform>();
        if (mask && mask->enabled() && rt) {
            clip = Intersect(clip, rt->screenRect());
            // True only if an enabled mask sits on the same object as the ScrollRect; a ScrollRect
            // whose mask is on a child does not set it by itself.
            scrolled = scrolled || p->GetComponent<engine::ScrollRect>() != nullptr;
        }
    }
    return clip;
}

// Undoes the sRGB curve for one channel in 0..1, as the WCAG definition of relative luminance
// asks; Luminance then weights the three linear channels.
float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(float r, float g, float b) { return 0.2126f * Channel(r) + 0.7152f * Channel(g) + 0.0722f * Channel(b); }
// The order of the two does not matter. The result runs from 1 for equal luminance to 21 for white
// on black: 1.05 / 0.05.
float Contrast(float l1, float l2) { return (std::max(l1, l2) + 0.05f) / (std::min(l1, l2) + 0.05f); }

bool HasLatinLetter(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}
bool HasWesternDigit(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
// Persian (U+06F0..U+06F9) or Arabic-Indic (U+0660..U+0669) digits.
bool HasEasternDigit(const std::string& s) {
    // Compares the two UTF-8 bytes directly: U+06F0 is DB B0 and U+0669 is D9 A9. Moving one byte
    // at a time is fine, because DB and D9 are lead bytes and cannot occur in the middle of a
    // character.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        if ((a == 0xDB && b >= 0xB0 && b <= 0xB9) || (a == 0xD9 && b >= 0xA0 && b <= 0xA9)) {
            return true;
        }
    }
    return false;
}
// An empty string is blank too, since all_of holds for an empty range.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

// A copy of a drawn frame. It has to be a copy because the renderer's surface is drawn over by the
// next Draw, and two frames are compared later.
struct Pixels {
    int w = 0, h = 0;
    std::vector<Uint32> argb;
    static Pixels Of(SDL_Surface* s) {
        Pixels p;
        p.w = s->w;
        p.h = s->h;
        p.argb.resize(static_cast<size_t>(p.w) * p.h);
        SDL_LockSurface(s);
        for (int y = 0; y < p.h; ++y) {
            // Rows are found by the surface's pitch in bytes, which may be larger than the width
            // times four. The copy is packed, so At can index it by y * w + x. Pixels are read as
            // 32-bit ARGB.
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            std::copy(row, row + p.w, p.argb.begin() + static_cast<size_t>(y) * p.w);
        }
        SDL_UnlockSurface(s);
        return p;
    }
    // Gives channels in 0..1 and does not check its range; callers take x and y from ToPixels,
    // which clamps to the frame.
    void At(int x, int y, float& r, float& g, float& b) const {
        Uint32 v = argb[static_cast<size_t>(y) * w + x];
        r = ((v >> 16) & 0xFF) / 255.0f;
        g = ((v >> 8) & 0xFF) / 255.0f;
        b = (v & 0xFF) / 255.0f;
    }
};

// One visible text with its measurements, in reference units except for the outline. `order` is
// its place among the screen graphics, comparable with a control's. `ink` stays a zero rectangle
// until FindInk fills it, and a zero rectangle overlaps nothing.
struct TextItem {
    engine::Text* text;
    size_t order;
    Rect box;     // its rectangle
    Rect glyphs;  // where its lines are drawn (no outline)
    Rect drawn;   // with the outline
    Rect clip;
    Rect ink;     // where its drawn pixels are, on the drawn frame (empty: none seen)
    bool scrolled;
    int lines;
    float lineHeight;
    int outline;  // output pixels
};

// One control that can be tapped. `rect` is already cut to the masks above it, and `alpha` is that
// of the graphic it is drawn with.
struct ControlItem {
    engine::Selectable* control;
    size_t order;
    Rect rect;
    float alpha;
};

// One examination at one output size. It keeps raw pointers to scene objects, so the scenes must
// not step or unload while it runs, and Run moves the findings out, so a Pass is good for one run.
class Pass {
public:
    Pass(engine::sdl::OffscreenRenderer& renderer, const LayoutCheck& owner, bool persian)
        : _renderer(renderer), _owner(owner), _persian(persian) {}

    // The order matters: the frames can be compared only once Collect has listed the texts to
    // hide, FindInk needs both frames, and the overlap checks need the ink. Latin letters are a
    // problem on a Persian screen only, while the digit checks run in both languages.
    std::map<std::string, std::string> Run() {
        Collect();
        DrawFrames();
        FindInk();
        CheckTexts();
        CheckControls();
        CheckContrast();
        if (_persian) {
            CheckScripts();
        }
        CheckDigitRows();
        return std::move(_found);
    }

private:
    // emplace keeps the first detail for a key and drops later ones, so a list of rows with the
    // same names yields one finding.
    void Add(const std::string& key, const std::string& detail) { _found.emplace(key, detail); }

    // Output pixels per reference unit, used to turn pixel measurements back into units that both
    // sizes share.
    float Scale() const { return _renderer.frame().scale(); }

    // Fills _texts and _controls with what the player can see now. Whatever is left out here is
    // not looked at by any later check.
    void Collect() {
        std::vector<engine::Graphic*> order;
        for (auto& batch : engine::Canvas::CollectDrawOrder()) {
            for (auto* g : batch.graphics) {
                if (!g->isWorldSpace()) {
                    order.push_back(g);
                }
            }
        }
        // The screen the player reads starts at the last screen-wide layer drawn.
        size_t top = 0;
        // With a popup's dark backdrop of alpha 0.5 at place 40, `top` becomes 40 and the menu
        // behind it is ignored. Layers fainter than 0.3 do not count, so a backdrop still fading
        // in leaves the screen below in charge.
        for (size_t i = 0; i < order.size(); ++i) {
            auto* g = order[i];
            if ((dynamic_cast<engine::Image*>(g) || dynamic_cast<engine::RawImage*>(g)) && g->EffectiveAlpha() >= 0.3f &&
                ScreenWide(g->rectTransform()->screenRect())) {
                top = i;
            }
        }
        std::map<const engine::Graphic*, size_t> index;
        for (size_t i = 0; i < order.size(); ++i) {
            index[order[i]] = i;
            // Graphics that are not texts go in as null. Texts below `top` are kept as well,
            // because DrawFrames has to hide every text, including those showing through a
            // backdrop.
            _allTexts.push_back(dynamic_cast<engine::Text*>(order[i]));
        }
        for (size_t i = top; i < order.size(); ++i) {
            // Rotated texts are skipped because the measurements below assume upright lines, and
            // those under half alpha because they are faint or fading.
            auto* text = dynamic_cast<engine::Text*>(order[i]);
            if (!text || Blank(text->text) || text->EffectiveAlpha() < 0.5f ||
                text->gameObject().transform().rotationZ() != 0) {
                continue;
            }
            // Still popping in from nothing (a scale tween at its start): drawn as a speck.
            const engine::Vector3 scale = text->gameObject().transform().lossyScale();
            if (std::fabs(scale.x) < 0.1f || std::fabs(scale.y) < 0.1f) {
                continue;
            }
            TextItem item = Measure(*text, i);
            if (Empty(Intersect(item.glyphs, item.clip)) || Covered(order, i, item.glyphs)) {
                continue;  // scrolled out of its list, off the screen, or under a panel drawn later
            }
            _texts.push_back(item);
        }
        // A Selectable is not itself in the draw order, so controls are gathered from the scenes
        // and matched to a place through the graphic they use.
        for (auto* scene : engine::SceneManager::AllLoadedScenes()) {
            for (auto& root : scene->roots()) {
                for (auto* s : root->GetComponentsInChildren<engine::Selectable>()) {
                    if (!s->enabled() || !s->IsInteractable()) {
                        continue;
                    }
                    // The control's target graphic comes first; without one, the graphic on its
                    // own object is used.
                    engine::Graphic* g = s->targetGraphic ? s->targetGraphic.get() : s->gameObject().GetComponent<engine::Graphic>();
                    auto it = g ? index.find(g) : index.end();
                    // Left out are controls whose graphic is not drawn, lies under the top layer,
                    // or takes no taps.
                    if (it == index.end() || it->second < top || !g->raycastTarget) {
                        continue;
                    }
                    auto* rt = s->gameObject().GetComponent<engine::RectTransform>();
                    if (!rt) {
                        continue;
                    }
                    bool scrolled = false;
                    Rect r = Intersect(rt->screenRect(), ClipOf(s->gameObject(), scrolled));
                    // A screen-wide control, such as a backdrop that closes the popup, would
                    // overlap all the others. The test uses the uncut rectangle, so a mask cannot
                    // make such a control look small.
                    if (Empty(r) || ScreenWide(rt->screenRect())) {
                        continue;
                    }
                    _controls.push_back({s, it->second, r, g->EffectiveAlpha()});
                }
            }
        }
    }

    // A panel drawn after the text (a toast over the header) that hides all of it.
    static bool Covered(const std::vector<engine::Graphic*>& order, size_t index, const Rect& glyphs) {
        const auto& manifest = engine::sdl::SpriteManifest::Packaged();
        using Kind = engine::sdl::SpriteManifest::Style::Kind;
        // Starts after the text's own place, since only what is drawn later can hide it. An image
        // with no sprite is a plain fill and counts as a panel.
        for (size_t j = index + 1; j < order.size(); ++j) {
            auto* image = dynamic_cast<engine::Image*>(order[j]);
            if (!image || image->EffectiveAlpha() < 0.9f) {
                continue;
            }
            const auto* style = image->sprite.empty() ? nullptr : manifest.FindStyle(image->sprite);
            if (!image->sprite.empty() && (!style || (style->kind != Kind::Panel && style->kind != Kind::Solid))) {
                continue;  // a picture may let what is below show through
            }
            Rect r = image->rectTransform()->screenRect();
            // One panel alone must cover the width, less 2 units, and 60% of the height: for
            // glyphs of 100x40 that is at least 98 by 24. Two panels that each hide half are not
            // added up.
            if (Intersect(r, glyphs).width >= glyphs.width - 2 && Intersect(r, glyphs).height >= glyphs.height * 0.6f) {
                return true;
            }
        }
        return false;
    }

    // Describes the text as it is drawn at this output size, which is what makes the measurements
    // match the picture. Size 40 at object scale 1 and an output scale of 0.5 is 20 pixels.
    // Rounding to whole pixels is one reason a text may fit at one size and not at the other.
    engine::sdl::TextStyle StyleOf(const engine::Text& text, const Rect& box) const {
        float pixelSize = text.fontSize * std::fabs(text.gameObject().transform().lossyScale().y) * Scale();
        engine::sdl::TextStyle style;
        style.font = text.font;
        style.pixelSize = static_cast<int>(std::lround(pixelSize));
        style.rightToLeft = text.isRightToLeftText;
        style.alignment = text.alignment;
        // 0 stands for no wrapping, so a wrapping text in a collapsed box gets a width of at least
        // 1 and still wraps.
        style.wrapWidth = text.wordWrapping ? std::max(1, static_cast<int>(std::lround(box.width * Scale()))) : 0;
        if (auto material = engine::FontMaterial::Find(text.fontMaterial); material && material->outlineThickness > 0) {
            // Thickness 0.5 at 40 pixels gives 0.5 * 0.2 * 40 = 4 pixels. A thin outline on small
            // text is kept at 1 so that it does not vanish by rounding.
            style.outline = std::max(1, static_cast<int>(std::lround(material->outlineThickness * 0.2f * pixelSize)));
        }
        return style;
    }

    // Works out where the lines land: measured in pixels, divided by the scale, then placed in the
    // box by alignment and centred vertically. The glyph rectangle may be larger than the box; 60
    // high in a box of 40 starts 10 below it.
    TextItem Measure(engine::Text& text, size_t order) {
        TextItem item{};
        item.text = &text;
        item.order = order;
        item.box = text.rectTransform()->screenRect();
        item.clip = ClipOf(text.gameObject(), item.scrolled);
        auto style = StyleOf(text, item.box);
        auto& renderer = _renderer.frame().text();
        engine::Vector2 size = renderer.Measure(text.text, style);
        // At least one line, which keeps the line height below from dividing by zero.
        item.lines = std::max<int>(1, static_cast<int>(renderer.BreakLines(text.text, style).size()));
        float w = size.x / Scale(), h = size.y / Scale(), pad = static_cast<float>(style.outline) / Scale();
        item.lineHeight = h / static_cast<float>(item.lines);
        item.outline = style.outline;
        const Rect& box = item.box;
        float x = text.alignment == engine::TextAlignment::Left    ? box.x
                  : text.alignment == engine::TextAlignment::Right ? box.x + box.width - w
                                                                   : box.x + (box.width - w) / 2;
        item.glyphs = {x, box.y + (box.height - h) / 2, w, h};
        item.drawn = {x - pad, item.glyphs.y - pad, w + 2 * pad, h + 2 * pad};
        return item;
    }

    // A character no font of the text's chain has is drawn as an empty box.
    std::string MissingGlyphs(const engine::Text& text) {
        auto chain = _renderer.frame().fonts().Chain(text.font, 36, 0, text.isRightToLeftText);
        std::string missing;
        const std::string& s = text.text;
        for (size_t i = 0; i < s.size();) {
            const auto c0 = static_cast<unsigned char>(s[i]);
            // Decodes UTF-8 by hand: the lead byte gives the length, then each following byte adds
            // six bits. DB B1 has length 2 and becomes (0x1B << 6) | 0x31 = 0x6F1, the Persian
            // digit one. The bound in the loop stops at the end of a string cut inside a
            // character.
            const int n = c0 < 0x80 ? 1 : c0 < 0xE0 ? 2 : c0 < 0xF0 ? 3 : 4;
            char32_t c = n == 1 ? c0 : n == 2 ? (c0 & 0x1F) : n == 3 ? (c0 & 0x0F) : (c0 & 0x07);
            for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k) {
                c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
            }
            // Control characters, joiners, direction marks and the variation selector have no
            // picture of their own, so a font without them is no fault. U+200C occurs in ordinary
            // Persian words.
            const bool invisible = c < 0x20 || c == 0x200C || c == 0x200D || c == 0x200E || c == 0x200F ||
                                   (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFE0F;
            if (!invisible && std::none_of(chain.begin(), chain.end(), [c](TTF_Font* f) {
                    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)) != 0;
                })) {
                missing += s.substr(i, static_cast<size_t>(n));
            }
            i += static_cast<size_t>(n);
        }
        return missing;
    }

    // Compares each text with its fonts, its box and its clip, then all pairs of texts with each
    // other. One text can produce several findings, as each has its own key prefix.
    void CheckTexts() {
        constexpr float Slack = 3;
        for (auto& t : _texts) {
            const std::string path = PathOf(t.text->gameObject());
            std::ostringstream d;
            if (const std::string missing = MissingGlyphs(*t.text); !missing.empty()) {
                Add("text-glyph-missing: " + path, "no font draws «" + missing + "» in «" + t.text->text + "»");
            }
            // Wrapping does not rule this out: a single word longer than the box still sticks out.
            if (t.glyphs.width > t.box.width + Slack) {
                d << "needs " << std::lround(t.glyphs.width) << " of " << std::lround(t.box.width);
                Add("text-wider-than-box: " + path, d.str());
            }
            // Lines a little taller than the box are drawn whole (the box is where the line
            // sits); another line past it is not.
            if (t.glyphs.height > t.box.height + 0.45f * t.lineHeight) {
                // Two lines of 40 in a box of 60 make 80 against a limit of 78 and land here; one
                // line of 40 in a box of 30 stays under its limit of 48. The stream is shared by
                // the checks of one text, so it is emptied before each new message.
                d.str("");
                d << t.lines << " line(s), " << std::lround(t.glyphs.height) << " high in " << std::lround(t.box.height);
                Add(t.lines > 1 ? "text-wraps-past-box: " + path : "text-taller-than-box: " + path, d.str());
            }
            Rect clip = t.clip;
            if (t.scrolled) {
                clip = {0, 0, ScreenW, ScreenH};  // a list's rows pass under its edges by design
            }
            // The font's line spacing reaches past the letters; a quarter line in is letters.
            Rect letters{t.glyphs.x, t.glyphs.y + 0.25f * t.lineHeight, t.glyphs.width,
                         std::max(1.0f, t.glyphs.height - 0.5f * t.lineHeight)};
            // The letters of one 40-high line are taken as the middle 20, and those of two such
            // lines as the middle 60. Comparing the full line height would report texts whose
            // empty spacing alone crosses a mask.
            Rect shown = Intersect(letters, clip);
            if (shown.width < letters.width - Slack || shown.height < letters.height - Slack) {
                d.str("");
                d << "shows " << std::lround(shown.width) << "x" << std::lround(shown.height) << " of "
                  << std::lround(letters.width) << "x" << std::lround(letters.height);
                Add("text-cut: " + path, d.str());
            }
        }
        for (size_t i = 0; i < _texts.size(); ++i) {
            for (size_t j = i + 1; j < _texts.size(); ++j) {
                const auto& a = _texts[i];
                const auto& b = _texts[j];
                // Compares ink, not boxes: boxes often overlap while their letters stay well
                // apart.
                Rect in = Intersect(a.ink, b.ink);
                if (in.width > 2 && in.height > 2) {
                    std::string pa = PathOf(a.text->gameObject()), pb = PathOf(b.text->gameObject());
                    // The paths are put in alphabetical order, so the key does not depend on which
                    // text is drawn first. Merging the two sizes and matching known keys both rely
                    // on that.
                    if (pb < pa) std::swap(pa, pb);
                    Add("text-overlaps-text: " + pa + " & " + pb, "«" + a.text->text + "» and «" + b.text->text + "»");
                }
            }
        }
    }

    void CheckControls() {
        for (size_t i = 0; i < _controls.size(); ++i) {
            const auto& a = _controls[i];
            const auto& goA = a.control->gameObject();
            for (size_t j = i + 1; j < _controls.size(); ++j) {
                const auto& b = _controls[j];
                const auto& goB = b.control->gameObject();
                // A control inside another one, such as a button in a list that can be tapped
                // itself, overlaps it by design.
                if (IsBelow(goA, goB) || IsBelow(goB, goA)) {
                    continue;
                }
                Rect in = Intersect(a.rect, b.rect);
                if (in.width > 4 && in.height > 4) {
                    std::string pa = PathOf(goA), pb = PathOf(goB);
                    if (pb < pa) std::swap(pa, pb);
                    Add("controls-overlap: " + pa + " & " + pb,
                        std::to_string(std::lround(in.width)) + "x" + std::to_string(std::lround(in.height)));
                }
            }
            // A control that is all but invisible hides no text. It still took part in the overlap
            // check above, since it catches taps all the same.
            if (a.alpha > 0.05f) {
                for (const auto& t : _texts) {
                    // Texts drawn after the control lie on top of it, and texts below it in the
                    // hierarchy are its own label.
                    if (t.order >= a.order || IsBelow(t.text->gameObject(), goA)) {
                        continue;
                    }
                    Rect in = Intersect(a.rect, t.ink);
                    if (in.width > 4 && in.height > 4) {
                        std::ostringstream d;
                        d << "«" << t.text->text << "» under " << std::lround(in.width) << "x" << std::lround(in.height)
                          << " at " << std::lround(in.x) << "," << std::lround(in.y);
                        Add("control-covers-text: " + PathOf(goA) + " over " + PathOf(t.text->gameObject()), d.str());
                    }
                }
            }
            // Applies to buttons alone; other selectables may show their state without a label or
            // picture.
            if (dynamic_cast<engine::Button*>(a.control) && a.alpha > 0.05f && !ShowsLabelOrPicture(goA)) {
                Add("button-blank: " + PathOf(goA), "no label and no picture");
            }
        }
    }

    // Looks for the label among the collected texts, so a blank, faint or covered label does not
    // count. A picture has to be a raw image with a texture or a sprite the manifest can draw.
    bool ShowsLabelOrPicture(const engine::GameObject& button) const {
        for (const auto& t : _texts) {
            if (IsBelow(t.text->gameObject(), button)) {
                return true;
            }
        }
        bool picture = false;
        const auto& manifest = engine::sdl::SpriteManifest::Packaged();
        button.VisitHierarchy(false, [&](const engine::GameObject& go) {
            for (auto* g : go.GetComponents<engine::Graphic>()) {
                if (!g->enabled() || g->EffectiveAlpha() < 0.3f) {
                    continue;
                }
                if (auto* raw = dynamic_cast<engine::RawImage*>(g); raw && !raw->texture.empty()) {
                    picture = true;
                }
                if (auto* image = dynamic_cast<engine::Image*>(g); image && !image->sprite.empty() &&
                                                                    manifest.Resolves(image->sprite)) {
                    const auto* style = manifest.FindStyle(image->sprite);
                    using Kind = engine::sdl::SpriteManifest::Style::Kind;
                    // A panel or solid fill is just the button's background. A sprite that
                    // resolves but has no style counts as a picture.
                    if (!style || (style->kind != Kind::Panel && style->kind != Kind::Solid)) {
                        picture = true;
                    }
                }
            }
        });
        return picture;
    }

    // The frame as drawn, and the same frame with every text made clear: what lies under them.
    void DrawFrames() {
        // The first draw is copied at once, because the second one uses the same surface. Only the
        // texts' alpha changes in between, so the two frames should differ just where texts are
        // drawn.
        _renderer.Draw();
        _withTexts = Pixels::Of(_renderer.surface());
        std::vector<float> alphas;
        for (auto* t : _allTexts) {
            if (t) {
                alphas.push_back(t->color.a);
                t->color.a = 0;
            }
        }
        _renderer.Draw();
        _under = Pixels::Of(_renderer.surface());
        size_t k = 0;
        // Alphas were pushed for non-null entries only, so k moves on for those alone and each
        // text gets its own value back.
        for (auto* t : _allTexts) {
            if (t) {
                t->color.a = alphas[k++];
            }
        }
        // Leaves the renderer showing the complete frame again, not the one without texts.
        _renderer.Draw();
    }

    struct PixelBox {
        int x0, x1, y0, y1;
    };
    // Turns a rectangle into pixel ranges whose upper ends are excluded. Edges round outwards so
    // that half-covered pixels are kept, and the result is clamped to the frame. The y axis is
    // flipped: a rectangle touching the top of the screen starts at row origin.y. One lying
    // outside the frame gives an empty or reversed range, which callers must allow for.
    PixelBox ToPixels(const Rect& r) const {
        const float s = Scale();
        const SDL_FPoint origin = _renderer.frame().origin();
        return {std::max(0, static_cast<int>(std::floor(origin.x + r.x * s))),
                std::min(_withTexts.w, static_cast<int>(std::ceil(origin.x + (r.x + r.width) * s))),
                std::max(0, static_cast<int>(std::floor(origin.y + (ScreenH - r.y - r.height) * s))),
                std::min(_withTexts.h, static_cast<int>(std::ceil(origin.y + (ScreenH - r.y) * s)))};
    }
    // The largest change in any one channel, in 0..1, so that red text on a grey of the same
    // brightness still shows up.
    float Difference(int x, int y) const {
        float ar, ag, ab, br, bg, bb;
        _withTexts.At(x, y, ar, ag, ab);
        _under.At(x, y, br, bg, bb);
        return std::max({std::fabs(ar - br), std::fabs(ag - bg), std::fabs(ab - bb)});
    }

    // Each text's ink: the pixels its drawing changed within where it is drawn, in its own
    // colours, the rows running on from its middle until a gap (a neighbour's letters that
    // reach into its box are not its own).
    void FindInk() {
        const float s = Scale();
        const SDL_FPoint origin = _renderer.frame().origin();
        for (auto& t : _texts) {
            PixelBox b = ToPixels(Intersect(t.drawn, t.clip));
            // Nothing of it is on the frame; the ink stays empty and the overlap checks pass over
            // this text.
            if (b.x1 <= b.x0 || b.y1 <= b.y0) {
                continue;
            }
            const engine::Color fill = t.text->color;
            std::optional<engine::Color> outline;
            if (t.outline > 0) {
                // Used without a null check: an outline above 0 means StyleOf has already found
                // this material.
                outline = engine::FontMaterial::Find(t.text->fontMaterial)->outlineColor;
            }
            // A tolerance of 0.3 per channel takes in softened letter edges but keeps out a
            // neighbour's letters in a clearly different colour.
            auto near = [](float r, float g, float bl, const engine::Color& c) {
                return std::max({std::fabs(r - c.r), std::fabs(g - c.g), std::fabs(bl - c.b)}) < 0.3f;
            };
            // Each row starts as a reversed range, first at the right edge and second at the left.
            // The first inked pixel turns it the right way round, so second > first means the row
            // has ink.
            std::vector<std::pair<int, int>> rows(static_cast<size_t>(b.y1 - b.y0), {b.x1, b.x0});
            for (int y = b.y0; y < b.y1; ++y) {
                auto& row = rows[static_cast<size_t>(y - b.y0)];
                for (int x = b.x0; x < b.x1; ++x) {
                    float r, g, bl;
                    _withTexts.At(x, y, r, g, bl);
                    if (Difference(x, y) > 0.15f && (near(r, g, bl, fill) || (outline && near(r, g, bl, *outline)))) {
                        row.first = std::min(row.first, x);
                        row.second = std::max(row.second, x + 1);
                    }
                }
            }
            auto inked = [&](int y) { return rows[static_cast<size_t>(y - b.y0)].second > rows[static_cast<size_t>(y - b.y0)].first; };
            // At size 40 and scale 1 the walk crosses up to 20 empty rows in a text of several
            // lines, where line spacing is expected, but only 8 in a single line, enough for the
            // space between a letter and its dots. Small sizes keep at least 3.
            const int gap = std::max(3, static_cast<int>(std::lround((t.lines > 1 ? 0.5f : 0.2f) * t.text->fontSize * s)));
            int middle = (b.y0 + b.y1) / 2, start = -1;
            // Searches outwards from the middle, one row up and one down at a time, because a
            // neighbour's letters reach in from the edges.
            for (int d = 0; d < b.y1 - b.y0 && start < 0; ++d) {
                if (middle - d >= b.y0 && inked(middle - d)) start = middle - d;
                else if (middle + d < b.y1 && inked(middle + d)) start = middle + d;
            }
            if (start < 0) {
                continue;
            }
            int top = start, bottom = start, empty = 0;
            // `top` moves only on inked rows, so the empty rows passed before giving up are not
            // added to the ink. The walk downwards works the same way.
            for (int y = start - 1; y >= b.y0 && empty < gap; --y) {
                if (inked(y)) { top = y; empty = 0; } else { ++empty; }
            }
            empty = 0;
            for (int y = start + 1; y < b.y1 && empty < gap; ++y) {
                if (inked(y)) { bottom = y; empty = 0; } else { ++empty; }
            }
            int x0 = b.x1, x1 = b.x0;
            // Empty rows between lines still hold their reversed range and leave x0 and x1 as they
            // are.
            for (int y = top; y <= bottom; ++y) {
                x0 = std::min(x0, rows[static_cast<size_t>(y - b.y0)].first);
                x1 = std::max(x1, rows[static_cast<size_t>(y - b.y0)].second);
            }
            // Back to reference units with y upwards. `bottom` is the last inked row itself, so
            // its lower edge is at bottom + 1.
            t.ink = {(static_cast<float>(x0) - origin.x) / s, ScreenH - (static_cast<float>(bottom + 1) - origin.y) / s,
                     static_cast<float>(x1 - x0) / s, static_cast<float>(bottom + 1 - top) / s};
        }
    }

    // Measures contrast on the drawn pixels and not from the colour settings, so backgrounds made
    // of pictures, gradients and transparent layers count as they look.
    void CheckContrast() {
        const Pixels& withTexts = _withTexts;
        const Pixels& under = _under;
        for (const auto& t : _texts) {
            if (t.text->EffectiveAlpha() < 0.9f) {
                continue;  // fading in or out
            }
            if (Intersect(t.glyphs, t.clip).height < 0.6f * t.glyphs.height) {
                continue;  // mostly scrolled out of its list: too little of it shows to measure
            }
            PixelBox box = ToPixels(Intersect(t.drawn, t.clip));
            const int x0 = box.x0, x1 = box.x1, y0 = box.y0, y1 = box.y1;
            // The strongest change the text makes anywhere in its area, used below as the measure
            // of a fully covered pixel.
            float most = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    float ar, ag, ab, br, bg, bb;
                    withTexts.At(x, y, ar, ag, ab);
                    under.At(x, y, br, bg, bb);
                    most = std::max({most, std::fabs(ar - br), std::fabs(ag - bg), std::fabs(ab - bb)});
                }
            }
            std::vector<float> ratios;
            if (most > 0.02f) {
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        float ar, ag, ab, br, bg, bb;
                        withTexts.At(x, y, ar, ag, ab);
                        under.At(x, y, br, bg, bb);
                        float d = std::max({std::fabs(ar - br), std::fabs(ag - bg), std::fabs(ab - bb)});
                        // Keeps the cores of the letters and drops the softened edges, whose
                        // blended colour would lower the result: with a strongest change of 0.8,
                        // pixels from 0.48 up are used.
                        if (d >= 0.6f * most) {
                            ratios.push_back(Contrast(Luminance(ar, ag, ab), Luminance(br, bg, bb)));
                        }
                    }
                }
            }
            // A text that changes almost nothing on the frame stays at 1:1 and is reported, since
            // it cannot be seen at all.
            float ratio = 1;
            if (!ratios.empty()) {
                // The median, so a few pixels over a bright or dark spot do not decide.
                // nth_element puts just that element in place; of four ratios it takes index 2,
                // the higher of the middle two.
                std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
                ratio = ratios[ratios.size() / 2];
            }
            if (t.outline > 0) {
                auto material = engine::FontMaterial::Find(t.text->fontMaterial);
                const auto& f = t.text->color;
                const auto& o = material->outlineColor;
                if (o.a >= 0.9f) {
                    // A nearly opaque outline surrounds the letters whatever lies behind them, so
                    // the better of the two contrasts counts.
                    ratio = std::max(ratio, Contrast(Luminance(f.r, f.g, f.b), Luminance(o.r, o.g, o.b)));
                }
            }
            if (ratio < MinContrast) {
                std::ostringstream d;
                d.precision(2);
                d << std::fixed << ratio << ":1 «" << t.text->text << "»";
                Add("text-low-contrast: " + PathOf(t.text->gameObject()), d.str());
            }
        }
    }

    // Matches names on the text's object or any parent, so naming a container exempts all the
    // texts inside it.
    bool ServerText(const engine::GameObject& go) const {
        for (const engine::GameObject* p = &go; p; p = p->parent()) {
            if (_owner.serverTextObjects.count(p->name())) {
                return true;
            }
        }
        return false;
    }

    void CheckScripts() {
        for (const auto& t : _texts) {
            if (HasLatinLetter(t.text->text) && !ServerText(t.text->gameObject())) {
                Add("latin-on-persian-screen: " + PathOf(t.text->gameObject()), "«" + t.text->text + "»");
            }
        }
    }

    // Two texts of one row: they meet within three levels up.
    static bool SameRow(const engine::GameObject& a, const engine::GameObject& b) {
        // The search starts at the parents, so siblings meet in the first step. Objects further
        // apart than three levels on either side are not treated as one row, even when they happen
        // to be drawn side by side.
        const engine::GameObject* pa = a.parent();
        for (int i = 0; i < 3 && pa; ++i, pa = pa->parent()) {
            const engine::GameObject* pb = b.parent();
            for (int j = 0; j < 3 && pb; ++j, pb = pb->parent()) {
                if (pa == pb) {
                    return true;
                }
            }
        }
        return false;
    }

    void CheckDigitRows() {
        for (const auto& t : _texts) {
            if (HasWesternDigit(t.text->text) && HasEasternDigit(t.text->text)) {
                Add("mixed-digits: " + PathOf(t.text->gameObject()), "«" + t.text->text + "»");
            }
        }
        for (const auto& a : _texts) {
            if (!HasEasternDigit(a.text->text)) {
                continue;
            }
            // The outer text has eastern digits and the inner one western, so the key names the
            // eastern one first. Skipping the same text matters for one that holds both kinds,
            // which was reported above.
            for (const auto& b : _texts) {
                if (&a == &b || !HasWesternDigit(b.text->text) || !SameRow(a.text->gameObject(), b.text->gameObject())) {
                    continue;
                }
                // Being near in the hierarchy is not enough, as stacked lines are too. One text's
                // centre must lie within the other's height: 0..40 and 10..90 share a row, since
                // 20 lies in the second, while 0..40 and 30..90 do not.
                float ca = a.glyphs.y + a.glyphs.height / 2, cb = b.glyphs.y + b.glyphs.height / 2;
                bool sameRow = (ca >= b.glyphs.y && ca <= b.glyphs.y + b.glyphs.height) ||
                               (cb >= a.glyphs.y && cb <= a.glyphs.y + a.glyphs.height);
                if (sameRow) {
                    Add("row-mixes-digits: " + PathOf(a.text->gameObject()) + " & " + PathOf(b.text->gameObject()),
                        "«" + a.text->text + "» beside «" + b.text->text + "»");
                }
            }
        }
    }

    engine::sdl::OffscreenRenderer& _renderer;
    const LayoutCheck& _owner;
    bool _persian;
    std::vector<engine::Text*> _allTexts;
    std::vector<TextItem> _texts;
    std::vector<ControlItem> _controls;
    std::map<std::string, std::string> _found;
    Pixels _withTexts;
    Pixels _under;
};

} // namespace

LayoutCheck::LayoutCheck()
    : _large(std::make_unique<engine::sdl::OffscreenRenderer>(1080, 1920)),
      _small(std::make_unique<engine::sdl::OffscreenRenderer>(540, 960)) {
    // Layouts measure texts with the fonts they are drawn with, as in the window.
    if (_large->isReady()) {
        engine::sdl::FrameRenderer* frame = &_large->frame();
        // The measurer is global and holds a plain pointer into _large, so it must not be used
        // after this object is gone. Texts are measured with the large renderer even when the
        // small size is examined.
        engine::Text::SetMeasurer([frame](const engine::Text& text, float maxWidth) { return frame->MeasureText(text, maxWidth); });
    }
}
// Clears the measurer before _large is destroyed, as members go after the destructor's body. It
// does so whoever set it last, so two LayoutChecks should not be alive at once.
LayoutCheck::~LayoutCheck() { engine::Text::SetMeasurer(nullptr); }

// Findings present at both sizes come out once, with the detail from the large one; the others are
// marked with the size they were seen at. The mark goes into the detail and not the key, so a
// known key matches at either size.
std::vector<LayoutViolation> LayoutCheck::Check(bool persian) {
    auto large = Pass(*_large, *this, persian).Run();
    auto small = Pass(*_small, *this, persian).Run();
    std::vector<LayoutViolation> out;
    for (auto& [key, detail] : large) {
        auto it = small.find(key);
        out.push_back({key, detail + (it == small.end() ? " (1080x1920 only)" : "")});
    }
    for (auto& [key, detail] : small) {
        if (!large.count(key)) {
            out.push_back({key, detail + " (540x960 only)"});
        }
    }
    return out;
}

// Draws again first, so the picture shows the scene as it is now and not as it was at the last
// check.
bool LayoutCheck::SavePng(const std::string& path) {
    _large->Draw();
    return _large->SavePng(path);
}

// Gathers the findings of one screen into a single non-fatal failure, so a test can go on to its
// next screen. Findings listed in `known` or in KnownLayoutFailures are printed but do not fail.
void ExpectLayoutOk(LayoutCheck& check, const std::string& screen, const std::set<std::string>& known) {
    const bool persian = LocalizationManager::CurrentLanguageIndex() == 0;
    // PELMORA_LAYOUT_STRICT=1 fails on the known ones too (to see what is left).
    const bool strict = std::getenv("PELMORA_LAYOUT_STRICT") != nullptr;
    std::ostringstream failing, knownOnes;
    int failures = 0;
    for (const auto& v : check.Check(persian)) {
        if (!strict && (known.count(v.key) || KnownLayoutFailures().count(v.key))) {
            knownOnes << "  " << v.key << " — " << v.detail << "\n";
        } else {
            failing << "  " << v.key << " — " << v.detail << "\n";
            ++failures;
        }
    }
    if (!knownOnes.str().empty()) {
        std::cout << "[ known layout failures on " << screen << " ]\n" << knownOnes.str();
    }
    EXPECT_EQ(failures, 0) << "layout of " << screen << (persian ? " (Persian)" : " (English)") << ":\n"
                           << failing.str();
}

// Keys listed here are tolerated on every screen, unlike those passed to a single ExpectLayoutOk
// call. An entry must equal the whole key, prefix and paths included. The set is built once, on
// first use, and the reference stays valid after the call.
const std::set<std::string>& KnownLayoutFailures() {
    // Each still shows on a screen the tests draw; mend it, then take it off this list.
    static const std::set<std::string> known{};
    return known;
}

} // namespace screens
