#pragma once
#include "engine/Image.h"
#include "shell/Localizer.h"

// The side a filled image fills from, per language (its fill origin): a bar that fills
// the way the language reads.
class LocalizeImageFill : public Localizer<engine::Image, int> {
public:
    // The image's current origin for the left-to-right languages, the other side for the
    // right-to-left ones (a horizontal fill from the left becomes one from the right).
    void SetFromReadingSide() {
        auto* target = Target();
        if (!target) {
            return;
        }
        _localizedValues.clear();
        for (bool rightToLeft : RightToLeftLanguages()) {
            _localizedValues.push_back(rightToLeft && target->fillMethod == engine::Image::FillMethod::Horizontal
                                           ? 1 - target->fillOrigin
                                           : target->fillOrigin);
        }
    }

protected:
    void Apply(engine::Image& target, int languageIndex) override {
        if (const auto* value = ValueFor(languageIndex)) {
            target.fillOrigin = *value;
        }
    }
};
