#pragma once
#include <optional>
#include <string>

#include "engine/Math.h"

namespace engine {

// A text's outline style, found by the material name a text carries (`Text::fontMaterial`,
// for example "Outlines/Farsi Black Outline"). The localization settings register one per
// language and outline; the renderer draws the outline `thickness` × 0.2 × the font size
// wide (at least one pixel when the thickness is above 0). A name never registered draws
// no outline.
struct FontMaterial {
    std::string name;
    Color outlineColor = Color::Black();
    float outlineThickness = 0;

    static void Register(FontMaterial material);
    static std::optional<FontMaterial> Find(const std::string& name);
    static void ClearAll();
};

} // namespace engine
