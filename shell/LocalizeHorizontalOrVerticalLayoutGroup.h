#pragma once
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "shell/Localizer.h"

struct HorizontalOrVerticalLayoutGroupProperties {
    engine::TextAnchor ChildAlignment = engine::TextAnchor::UpperLeft;
    bool ReverseArrangment = false;
};
// Sets a row's or column's child alignment and arrangement per language.
class LocalizeHorizontalOrVerticalLayoutGroup : public Localizer<engine::HorizontalOrVerticalLayoutGroup, HorizontalOrVerticalLayoutGroupProperties> {
protected:
    void Apply(engine::HorizontalOrVerticalLayoutGroup& target, int languageIndex) override {
        if (const auto* value = ValueFor(languageIndex)) {
            target.childAlignment = value->ChildAlignment;
            target.reverseArrangement = value->ReverseArrangment;
        }
    }
};
