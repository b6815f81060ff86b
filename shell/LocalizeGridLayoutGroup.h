#pragma once
#include "engine/GridLayoutGroup.h"
#include "shell/Localizer.h"

struct GridLayoutGroupProperties {
    engine::GridLayoutGroup::Corner StartCorner = engine::GridLayoutGroup::Corner::UpperLeft;
    engine::TextAnchor ChildAlignment = engine::TextAnchor::UpperLeft;
};
// Sets a grid's start corner and child alignment per language.
class LocalizeGridLayoutGroup : public Localizer<engine::GridLayoutGroup, GridLayoutGroupProperties> {
protected:
    void Apply(engine::GridLayoutGroup& target, int languageIndex) override {
        if (const auto* value = ValueFor(languageIndex)) {
            target.startCorner = value->StartCorner;
            target.childAlignment = value->ChildAlignment;
        }
    }
};
