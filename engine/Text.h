#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A UI text. `isRightToLeftText` asks the renderer to shape and order the text right
// to left (Persian); the text itself is kept in logical order.
class Text : public Component {
public:
    std::string text;
    bool isRightToLeftText = false;
    std::string font;
    float fontSize = 36;
    Color color = Color::Black();
    TextAlignment alignment = TextAlignment::Center;
};

} // namespace engine
