#pragma once
#include <functional>
#include <string>

#include "engine/Graphic.h"
#include "engine/Math.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A UI text. `isRightToLeftText` asks the renderer to shape and order the text right
// to left (Persian); the text itself is kept in logical order. `text` is plain text: no
// markup is interpreted, so texts from the server are shown as they are. A line feed
// breaks the line. `fontMaterial` names the outline style the text is drawn with.
class Text : public Graphic {
public:
    Text() {
        color = Color::Black();
    }

    std::string text;
    bool isRightToLeftText = false;
    std::string font;
    std::string fontMaterial;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::Center;
    bool wordWrapping = true;

    // Asks the renderer to shape the text again (after a change of direction or font);
    // the renderer keeps its shaped text while `shapeVersion` stays the same.
    void Reshape() { ++_shapeVersion; }
    int shapeVersion() const { return _shapeVersion; }

    // The size the text needs, wrapped at this text's rectangle width when wrapping is
    // on (unbounded when it has no rectangle). Layout groups read it.
    Vector2 preferredSize() const;
    float preferredWidth() const { return preferredSize().x; }
    float preferredHeight() const { return preferredSize().y; }

    // The measure of a text wrapped at `maxWidth` (0: no wrapping). The window backend
    // installs one that asks the font; the default estimates from the character count.
    using Measurer = std::function<Vector2(const Text&, float maxWidth)>;
    static void SetMeasurer(Measurer measurer);
    static Vector2 EstimateSize(const Text& text, float maxWidth);

private:
    int _shapeVersion = 0;
};

} // namespace engine
