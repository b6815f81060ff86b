#pragma once
#include "engine/ScrollRect.h"
#include "shell/Localizer.h"

// Where a horizontal list opens, per language: at its reading end, so its first item is in
// view on the side the language reads from (the right in a right-to-left language).
class LocalizeScrollStart : public Localizer<engine::ScrollRect, float> {
public:
    void SetFromReadingSide() {
        _localizedValues.clear();
        for (bool rightToLeft : RightToLeftLanguages()) {
            _localizedValues.push_back(rightToLeft ? 1.0f : 0.0f);
        }
    }

protected:
    void Apply(engine::ScrollRect& target, int languageIndex) override {
        if (const auto* value = ValueFor(languageIndex)) {
            target.SetHorizontalNormalizedPosition(*value);
        }
    }
};
