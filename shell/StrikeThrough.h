#pragma once
#include <algorithm>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

// A line through a text (an old price): kept as wide as the text's words, within its box.
class StrikeThrough : public engine::Component {
public:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::RectTransform> _line;
    float _overhang = 8;

protected:
    void LateUpdate() override {
        if (!_text || !_line) {
            return;
        }
        auto* box = _text->rectTransform();
        const float width = box ? box->rect().width : 0;
        const float words = _text->text.empty() ? 0 : std::min(width, _text->preferredWidth());
        _line->gameObject().SetActive(words > 0);
        _line->sizeDelta.x = words + _overhang;
    }
};
