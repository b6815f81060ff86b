/*
 * Turns two JSON files into lookup tables of shapes, kit styles and layered pictures, and answers
 * queries by name. Packaged keeps one loaded manifest per assets folder and fills it through Load.
 * Load reads shapes and styles before pictures, because finishing a picture looks up the shapes it
 * uses to learn whether it takes the renderer's colour. Small readers such as Number, Str and
 * ColorOf give a fallback for a missing or mistyped key, so one odd value need not cost the rest
 * of the file. The Find methods return pointers into the manifest's own maps, which are usable
 * only as long as the manifest lives.
 */
#include "engine/sdl/SpriteManifest.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/sdl/SpriteLibrary.h"

namespace engine::sdl {
namespace {

using Json = nlohmann::json;

constexpr const char* SpritesFileName = "sprites.json";
constexpr const char* StylesFileName = "ui-styles.json";
// Depth counts from 0 at the picture being read, so a chain of "like" links may run through nine
// names, depths 0 to 8, before the next one is refused.
constexpr int MaxLikeDepth = 8;

std::optional<Json> ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Cannot read the picture manifest " + path);
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad syntax comes back as a discarded value, which
    // the next check reports in the same way as a top level that is not an object.
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("The picture manifest is not a JSON object: " + path);
        return std::nullopt;
    }
    return json;
}

// A key of the wrong type counts as absent and gives the fallback without a log line; find also
// finds nothing when j is not an object.
float Number(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing key, a value that is not text and a malformed colour all come back empty, so callers
// choose the default with value_or or keep the colour optional.
std::optional<Color> ColorOf(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
        return std::nullopt;
    }
    return SpriteManifest::ParseColor(it->get<std::string>());
}

// The four numbers are two corners, left, top, right and bottom, not a corner and a size. All of
// them are checked before p is written, so after a false p is unchanged and the caller can try
// another kind.
bool Box(const Json& j, const char* key, SpriteManifest::Primitive& p) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 4) {
        return false;
    }
    for (const auto& v : *it) {
        if (!v.is_number()) {
            return false;
        }
    }
    p.x0 = (*it)[0].get<float>();
    p.y0 = (*it)[1].get<float>();
    p.x1 = (*it)[2].get<float>();
    p.y1 = (*it)[3].get<float>();
    return true;
}

// The first key that fits decides the kind, in the order roundrect, ellipse, polygon. A polygon
// needs at least three points, and a single malformed point drops the whole primitive rather than
// changing its outline.
std::optional<SpriteManifest::Primitive> ParsePrimitive(const Json& j) {
    using Kind = SpriteManifest::Primitive::Kind;
    if (!j.is_object()) {
        return std::nullopt;
    }
    SpriteManifest::Primitive p;
    if (Box(j, "roundrect", p)) {
        p.kind = Kind::RoundRect;
    } else if (Box(j, "ellipse", p)) {
        p.kind = Kind::Ellipse;
    } else if (auto it = j.find("polygon"); it != j.end() && it->is_array() && it->size() >= 3) {
        p.kind = Kind::Polygon;
        for (const auto& point : *it) {
            if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) {
                return std::nullopt;
            }
            p.points.push_back({point[0].get<float>(), point[1].get<float>()});
        }
    } else {
        return std::nullopt;
    }
    p.radius = Number(j, "radius", 0);
    p.color = ColorOf(j, "color").value_or(Color::White());
    p.bottomColor = ColorOf(j, "bottom");
    p.borderWidth = Number(j, "borderWidth", 0);
    p.borderColor = ColorOf(j, "border").value_or(Color{0, 0, 0, 0});
    p.recolor = j.value("recolor", false);
    return p;
}

// Keys absent from j keep the value in defaults, so callers set the starting scale there. The tint
// is kept as text without being checked here, and an empty one cannot clear a default.
SpriteManifest::Layer ParseLayer(const Json& j, const SpriteManifest::Layer& defaults) {
    SpriteManifest::Layer layer = defaults;
    layer.scale = Number(j, "scale", layer.scale);
    layer.x = Number(j, "x", layer.x);
    layer.y = Number(j, "y", layer.y);
    layer.turn = Number(j, "turn", layer.turn);
    layer.alpha = Number(j, "alpha", layer.alpha);
    layer.flip = j.value("flip", layer.flip);
    if (auto t = Str(j, "tint"); !t.empty()) {
        layer.tint = t;
    }
    return layer;
}

// Several emoji of one entry placed side by side, stacked or piled in the box.
std::vector<Vector2> Arrangement(const std::string& arrange, size_t count, float& scale) {
    std::vector<Vector2> at;
    // Returning early for one glyph or none also keeps the divisions by n - 1 below away from
    // zero.
    if (count <= 1) {
        return {{0, 0}};
    }
    const float n = static_cast<float>(count);
    if (arrange == "stack") { // upwards, each a little above the one before
        for (size_t i = 0; i < count; ++i) {
            // y grows downwards, so the first glyph is the lowest: three glyphs get 0.18, 0 and
            // -0.18.
            at.push_back({0, 0.18f - 0.36f * static_cast<float>(i) / (n - 1)});
        }
    } else if (arrange == "pile") { // a bottom row and the rest above
        // The bottom row takes the larger half and each row is centred on its own. Three glyphs
        // give two at x -0.13 and 0.13 with y 0.12, then one at x 0 with y -0.12.
        size_t bottom = (count + 1) / 2;
        for (size_t i = 0; i < count; ++i) {
            bool low = i < bottom;
            size_t k = low ? i : i - bottom;
            size_t row = low ? bottom : count - bottom;
            float span = 0.5f * static_cast<float>(row - 1);
            at.push_back({(static_cast<float>(k) - span) * 0.26f, low ? 0.12f : -0.12f});
        }
    } else { // a row
        // Shrinks the glyphs as their number grows, through the caller's scale, before the spacing
        // below is derived from it. Three glyphs at 0.8 drop to about 0.44 and stand about 0.31
        // apart, at x -0.31, 0 and 0.31.
        scale = std::min(scale, 0.95f / n * 1.4f);
        for (size_t i = 0; i < count; ++i) {
            at.push_back({(static_cast<float>(i) - (n - 1) / 2) * std::min(0.8f / (n - 1), scale * 0.7f), 0});
        }
    }
    return at;
}

} // namespace

// Accepts exactly "#rrggbb" or "#rrggbbaa", with hex digits in either case; any other length or
// character gives an empty result. "#ff8000" becomes 1, about 0.5, 0 and alpha 1, as the fourth
// value starts at 255 and is replaced only when nine characters are given.
std::optional<Color> SpriteManifest::ParseColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned byte = 0;
        for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
            char c = text[k];
            // 16 marks a character that is not a hex digit, since real digits stop at 15.
            unsigned d = c >= '0' && c <= '9' ? static_cast<unsigned>(c - '0')
                         : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                         : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                                : 16u;
            if (d > 15) {
                return std::nullopt;
            }
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    return Color{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

const SpriteManifest& SpriteManifest::Packaged() {
    // One per assets folder (tests point the app at folders of their own); kept for the
    // program's life, so references stay valid.
    static std::map<std::string, SpriteManifest> manifests;
    std::string folder = Application::assetsPath();
    auto it = manifests.find(folder);
    if (it == manifests.end()) {
        std::filesystem::path path = folder;
        // The result is stored even when a file could not be read, so a folder is not tried again
        // during the run. Adding a folder to a std::map does not move the manifests already handed
        // out.
        it = manifests.emplace(folder, Load((path / SpritesFileName).string(), (path / StylesFileName).string()))
                 .first;
    }
    return it->second;
}

SpriteManifest SpriteManifest::Load(const std::string& spritesFile, const std::string& stylesFile) {
    SpriteManifest m;
    // The two files fail separately: without styles the pictures are still read, and without
    // pictures the styles read here are still returned.
    if (auto styles = ReadJson(stylesFile)) {
        if (auto it = styles->find("shapes"); it != styles->end() && it->is_object()) {
            for (const auto& [name, list] : it->items()) {
                std::vector<Primitive> prims;
                // A shape whose value is not an array is still registered, with no primitives, so
                // pictures that use it do not count as standing on an unknown shape.
                for (const auto& p : list.is_array() ? list : Json::array()) {
                    if (auto prim = ParsePrimitive(p)) {
                        prims.push_back(*prim);
                    } else {
                        Log::Warning("Shape " + name + " has a part that is not a shape: " + p.dump());
                    }
                }
                m._shapes[name] = std::move(prims);
            }
        }
        if (auto it = styles->find("styles"); it != styles->end() && it->is_object()) {
            for (const auto& [name, j] : it->items()) {
                Style s;
                std::string kind = Str(j, "kind");
                // A missing or unrecognised kind becomes a Panel.
                s.kind = kind == "page"    ? Style::Kind::Page
                         : kind == "room"  ? Style::Kind::Room
                         : kind == "solid" ? Style::Kind::Solid
                                           : Style::Kind::Panel;
                s.fill = ColorOf(j, "fill").value_or(Color::White());
                s.fillBottom = ColorOf(j, "fillBottom");
                s.border = ColorOf(j, "border").value_or(Color{0, 0, 0, 0});
                s.borderWidth = Number(j, "borderWidth", 0);
                s.radius = Number(j, "radius", 0);
                s.shadow = Number(j, "shadow", 0);
                s.shadowAlpha = Number(j, "shadowAlpha", s.shadowAlpha);
                s.gloss = Number(j, "gloss", 0);
                s.lip = Number(j, "lip", 0);
                s.icon = Str(j, "icon");
                s.iconScale = Number(j, "iconScale", s.iconScale);
                if (auto b = j.find("bands"); b != j.end() && b->is_array()) {
                    for (const auto& band : *b) {
                        Style::Band out;
                        out.from = Number(band, "from", 0);
                        out.to = Number(band, "to", 1);
                        out.color = ColorOf(band, "color").value_or(Color::White());
                        out.bottomColor = ColorOf(band, "bottom");
                        out.stripes = Number(band, "stripes", 0);
                        out.tiles = Number(band, "tiles", 0);
                        // Falls back to the faint line colour the band starts with, unlike the
                        // fill colour, which falls back to white.
                        out.lineColor = ColorOf(band, "lines").value_or(out.lineColor);
                        s.bands.push_back(out);
                    }
                }
                m._styles[name] = s;
            }
        }
    }
    auto sprites = ReadJson(spritesFile);
    if (!sprites) {
        return m;
    }
    auto list = sprites->find("sprites");
    if (list == sprites->end() || !list->is_object()) {
        Log::Error("The picture manifest has no \"sprites\" object: " + spritesFile);
        return m;
    }
    const Json& raw = *list;
    // Entries may build on another ("like"), so they are read on demand, each once.
    std::set<std::string> reading;
    // Returns the finished entry, or null when the name is missing, is not an object, lies too
    // deep, is already being read (a "like" loop) or ends up with no layers. It is a std::function
    // so that the lambda can call itself for the base picture. The pointers stay good while more
    // entries are added, because map elements do not move.
    std::function<const Entry*(const std::string&, int)> read = [&](const std::string& name,
                                                                    int depth) -> const Entry* {
        if (auto done = m._entries.find(name); done != m._entries.end()) {
            return &done->second;
        }
        auto it = raw.find(name);
        if (it == raw.end() || !it->is_object() || depth > MaxLikeDepth || !reading.insert(name).second) {
            return nullptr;
        }
        const Json& j = *it;
        Entry entry;
        // Recorded before "like" is followed and before the return for an entry without layers, so
        // a picture built on this name can still find its style.
        if (auto kit = Str(j, "kit"); !kit.empty()) {
            m._kitOf[name] = kit;
        }
        if (auto like = Str(j, "like"); !like.empty()) {
            if (const Entry* base = read(like, depth + 1)) {
                entry = *base;
            } else if (auto kit = m._kitOf.find(like); kit != m._kitOf.end()) {
                // The base has no layers but names a kit style, so the reference is passed on.
                // When the base does have layers, only the entry is copied and its kit name is
                // not.
                m._kitOf[name] = kit->second;
            } else {
                Log::Warning("Picture " + name + " is like an unknown picture " + like);
            }
            // Adjusts the copied emoji and leaves the copied shapes alone. Tint and alpha replace
            // the base's values, scale multiplies and turn adds: a base scale of 0.8 with "scale"
            // 0.5 gives 0.4. The x, y and flip of this entry are not applied.
            Layer over = ParseLayer(j, Layer{});
            for (auto& layer : entry.layers) {
                if (layer.emoji.empty()) {
                    continue;
                }
                if (!over.tint.empty()) {
                    layer.tint = over.tint;
                }
                // The key itself is tested because over.scale is 0.8 when nothing is given, which
                // would shrink every copy.
                if (j.contains("scale")) {
                    layer.scale *= over.scale;
                }
                if (j.contains("turn")) {
                    layer.turn += over.turn;
                }
                if (j.contains("alpha")) {
                    layer.alpha = over.alpha;
                }
            }
        }
        // Goes in ahead of the entry's own emoji and fills the box at scale 1; the entry's scale,
        // place and tint go to the emoji instead.
        if (auto shape = Str(j, "shape"); !shape.empty()) {
            Layer layer;
            layer.scale = 1;
            layer.shape = shape;
            entry.layers.push_back(layer);
        }
        // An entry with "like" takes its emoji from the base, so an "emoji" key beside it is
        // ignored; further glyphs can come through "layers".
        if (auto e = j.find("emoji"); e != j.end() && !j.contains("like")) {
            std::vector<std::string> glyphs;
            if (e->is_string()) {
                glyphs.push_back(e->get<std::string>());
            } else if (e->is_array()) {
                for (const auto& g : *e) {
                    if (g.is_string()) {
                        glyphs.push_back(g.get<std::string>());
                    }
                }
            }
            Layer base = ParseLayer(j, Layer{});
            float scale = base.scale;
            auto at = Arrangement(Str(j, "arrange"), glyphs.size(), scale);
            for (size_t i = 0; i < glyphs.size(); ++i) {
                Layer layer = base;
                layer.emoji = glyphs[i];
                layer.scale = glyphs.size() > 1 ? scale : base.scale;
                // The arrangement's offset is added to the entry's own x and y, so the group moves
                // as a whole.
                layer.x += at[i].x;
                layer.y += at[i].y;
                entry.layers.push_back(layer);
            }
        }
        if (auto extra = j.find("layers"); extra != j.end() && extra->is_array()) {
            for (const auto& lj : *extra) {
                if (!lj.is_object()) {
                    continue;
                }
                Layer defaults;
                // A shape fills the box unless told otherwise, while an emoji keeps the layer's
                // usual 0.8.
                defaults.scale = lj.contains("shape") ? 1.0f : defaults.scale;
                Layer layer = ParseLayer(lj, defaults);
                layer.shape = Str(lj, "shape");
                layer.emoji = Str(lj, "emoji");
                if (layer.shape.empty() && layer.emoji.empty()) {
                    Log::Warning("Picture " + name + " has a layer with neither shape nor emoji");
                    continue;
                }
                entry.layers.push_back(layer);
            }
        }
        // One recolouring primitive in any layer marks the whole entry; a flag copied from the
        // base stays set. Emoji layers have no shape name, so they pass without a warning, and a
        // layer with an unknown shape is logged but kept.
        for (const auto& layer : entry.layers) {
            if (auto shape = m._shapes.find(layer.shape); shape != m._shapes.end()) {
                for (const auto& p : shape->second) {
                    entry.recolor = entry.recolor || p.recolor;
                }
            } else if (!layer.shape.empty()) {
                Log::Warning("Picture " + name + " stands on an unknown shape " + layer.shape);
            }
        }
        reading.erase(name);
        // Nothing is stored for such a name, so FindEntry returns null for it and it is read again
        // whenever another picture is like it.
        if (entry.layers.empty()) {
            return nullptr; // a pure kit reference
        }
        return &m._entries.emplace(name, std::move(entry)).first->second;
    };
    for (const auto& [name, j] : raw.items()) {
        read(name, 0);
    }
    // Runs after all pictures are read, so inherited kit names are checked too. The reference is
    // only logged, not removed, and FindStyle then returns null for that name.
    for (const auto& [name, kit] : m._kitOf) {
        if (!m._styles.count(kit)) {
            Log::Warning("Picture " + name + " names an unknown kit style " + kit);
        }
    }
    return m;
}

const SpriteManifest::Entry* SpriteManifest::FindEntry(const std::string& name) const {
    auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : &it->second;
}

// A kit reference wins over a style of the same name; only names without a reference are looked up
// as styles directly.
const SpriteManifest::Style* SpriteManifest::FindStyle(const std::string& name) const {
    auto kit = _kitOf.find(name);
    auto it = _styles.find(kit == _kitOf.end() ? name : kit->second);
    return it == _styles.end() ? nullptr : &it->second;
}

const std::vector<SpriteManifest::Primitive>* SpriteManifest::FindShape(const std::string& name) const {
    auto it = _shapes.find(name);
    return it == _shapes.end() ? nullptr : &it->second;
}

// PngPath is asked only when neither table knows the name. A name that is only a shape does not
// resolve by that alone, since shapes are parts of pictures.
bool SpriteManifest::Resolves(const std::string& name) const {
    return FindEntry(name) || FindStyle(name) || !SpriteLibrary::PngPath(name).empty();
}

} // namespace engine::sdl
