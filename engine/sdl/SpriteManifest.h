#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine::sdl {

// What every sprite name is drawn as, read from assets/sprites.json (the pictures) and
// assets/ui-styles.json (the UI kit: panels, buttons, bars, badges, pages, rooms, and
// the drawn shapes pictures stand on). A PNG under assets/sprites/<name>.png replaces
// any entry of the same name.
//
// A picture is a stack of layers in a box of the size it is drawn at (x right, y down,
// both 0..1): drawn shapes (a plate, a pot, a tray, a board, a badge, a body) and emoji of
// the colour emoji font, each with a place, a scale, a turn and a tint.
class SpriteManifest {
public:
    // One drawn primitive of a shape, in the box's unit square.
    struct Primitive {
        enum class Kind { RoundRect, Ellipse, Polygon } kind = Kind::RoundRect;
        float x0 = 0, y0 = 0, x1 = 1, y1 = 1; // the bounds (RoundRect, Ellipse)
        float radius = 0;                      // corner radius, a share of the box's smaller side
        std::vector<Vector2> points;           // Polygon, unit square
        Color color = Color::White();
        std::optional<Color> bottomColor;      // a vertical gradient down to this colour
        float borderWidth = 0;                 // a share of the box's smaller side
        Color borderColor{0, 0, 0, 0};
        bool recolor = false; // takes the drawing renderer's colour (a customer's clothes)
    };

    struct Layer {
        // Either a shape (a named list of primitives) or emoji text.
        std::string shape;
        std::string emoji;
        float scale = 0.8f;      // the emoji's size as a share of the box's smaller side
        float x = 0, y = 0;      // offset of the layer's centre from the box's centre (box shares)
        float turn = 0;          // degrees, clockwise
        bool flip = false;       // mirrored left to right
        std::string tint;        // "raw", "pale", "burnt", "dark", "grey", "#rrggbb" or empty
        float alpha = 1;
    };

    struct Entry {
        std::vector<Layer> layers;
        bool recolor = false; // some layer takes the renderer's colour (baked per colour)
    };

    // A UI kit style: a rounded panel with a border and a shadow, drawn nine-sliced so
    // it keeps its corners at any size; or a whole picture (a page, a room) drawn at the
    // size it is shown.
    struct Style {
        enum class Kind { Panel, Page, Room, Solid } kind = Kind::Panel;
        Color fill = Color::White();
        std::optional<Color> fillBottom;
        Color border{0, 0, 0, 0};
        float borderWidth = 0;  // reference pixels
        float radius = 0;       // reference pixels
        float shadow = 0;       // reference pixels below the panel
        float shadowAlpha = 0.3f;
        float gloss = 0;        // a lighter band on the upper half (buttons)
        float lip = 0;          // a darker band at the bottom edge (buttons), reference pixels
        // Pages and rooms: bands from the top (share of the height, colour, bottom colour).
        struct Band {
            float from = 0, to = 1;
            Color color = Color::White();
            std::optional<Color> bottomColor;
            float stripes = 0;     // vertical planks / tiles count (0: none)
            float tiles = 0;       // a checker of this many columns
            Color lineColor{0, 0, 0, 0.12f};
        };
        std::vector<Band> bands;
        std::string icon; // an emoji drawn in the middle (badges, buttons with an icon)
        float iconScale = 0.6f;
    };

    // The packaged manifest (assets/sprites.json and assets/ui-styles.json), read once.
    static const SpriteManifest& Packaged();
    // Reads the two files; a missing or malformed file is logged and leaves its part empty.
    static SpriteManifest Load(const std::string& spritesFile, const std::string& stylesFile);

    const Entry* FindEntry(const std::string& name) const;
    // The kit style of a name: its own, or the one its entry names with "kit".
    const Style* FindStyle(const std::string& name) const;
    const std::vector<Primitive>* FindShape(const std::string& name) const;
    // Drawn by an entry, a style or a PNG.
    bool Resolves(const std::string& name) const;

    const std::map<std::string, Entry>& entries() const { return _entries; }
    const std::map<std::string, Style>& styles() const { return _styles; }

    static std::optional<Color> ParseColor(const std::string& text);

private:
    std::map<std::string, Entry> _entries;
    std::map<std::string, std::string> _kitOf; // sprite name -> style name
    std::map<std::string, Style> _styles;
    std::map<std::string, std::vector<Primitive>> _shapes;
};

} // namespace engine::sdl
