#pragma once
#include "engine/RectTransform.h"
#include "shell/Localizer.h"

struct RectTransformProperties {
    engine::Vector2 AnchoredPosition{};
    engine::Vector2 SizeDelta{};
};
// Places a rectangle per language (anchored position, then size).
class LocalizeRectTransform : public Localizer<engine::RectTransform, RectTransformProperties> {
public:
    // Copies the rectangle's current values into the language's entry (scene layout).
    void SetRectTransformProperties(int languageIndex) {
        auto* target = Target();
        if (!target || languageIndex < 0) {
            return;
        }
        if (static_cast<int>(_localizedValues.size()) <= languageIndex) {
            _localizedValues.resize(languageIndex + 1);
        }
        _localizedValues[languageIndex] = {target->anchoredPosition, target->sizeDelta};
    }

protected:
    void Apply(engine::RectTransform& target, int languageIndex) override {
        if (const auto* value = ValueFor(languageIndex)) {
            target.anchoredPosition = value->AnchoredPosition;
            target.sizeDelta = value->SizeDelta;
        }
    }
};
