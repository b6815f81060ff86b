#pragma once
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "shell/Localizer.h"

struct HorizontalOrVerticalLayoutGroupProperties {
    engine::TextAnchor ChildAlignment = engine::TextAnchor::UpperLeft;
    bool ReverseArrangment = false;
};
// Sets a row's or column's child alignment and arrangement per language.
class LocalizeHorizontalOrVerticalLayoutGroup : public Localizer<engine::HorizontalOrVerticalLayoutGroup, HorizontalOrVerticalLayoutGroupProperties> {
public:
    // Takes the group's current settings as the left-to-right ones; right-to-left
    // languages arrange the children in the reverse order, aligned to the mirrored side.
    void SetMirroredForRightToLeft() {
        auto* target = Target();
        if (!target) {
            return;
        }
        _localizedValues.clear();
        for (bool rightToLeft : RightToLeftLanguages()) {
            HorizontalOrVerticalLayoutGroupProperties value{target->childAlignment, target->reverseArrangement};
            if (rightToLeft) {
                value.ChildAlignment = MirroredAnchor(value.ChildAlignment);
                value.ReverseArrangment = !value.ReverseArrangment;
            }
            _localizedValues.push_back(value);
        }
    }

protected:
    void Apply(engine::HorizontalOrVerticalLayoutGroup& target, int languageIndex) override {
        if (const auto* value = ValueFor(languageIndex)) {
            target.childAlignment = value->ChildAlignment;
            target.reverseArrangement = value->ReverseArrangment;
        }
    }
};
