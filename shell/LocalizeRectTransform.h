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

    // Takes the rectangle's current place as the left-to-right one and gives the
    // right-to-left languages its mirror image about the parent's vertical centre line.
    // The rectangle's horizontal anchors and pivot must be symmetric about the centre
    // (a centred rectangle), else the mirror could not be reached by moving it: then
    // every language keeps the current place.
    void SetMirroredForRightToLeft() {
        auto* target = Target();
        if (!target) {
            return;
        }
        const bool symmetric = target->anchorMin.x + target->anchorMax.x == 1.0f && target->pivot.x == 0.5f;
        _localizedValues.clear();
        for (bool rightToLeft : RightToLeftLanguages()) {
            RectTransformProperties value{target->anchoredPosition, target->sizeDelta};
            if (rightToLeft && symmetric) {
                value.AnchoredPosition.x = -value.AnchoredPosition.x;
            }
            _localizedValues.push_back(value);
        }
    }

protected:
    void Apply(engine::RectTransform& target, int languageIndex) override {
        if (const auto* value = ValueFor(languageIndex)) {
            target.anchoredPosition = value->AnchoredPosition;
            target.sizeDelta = value->SizeDelta;
        }
    }
};
