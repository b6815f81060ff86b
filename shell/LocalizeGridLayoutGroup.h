#pragma once
#include "engine/GridLayoutGroup.h"
#include "shell/Localizer.h"

struct GridLayoutGroupProperties {
    engine::GridLayoutGroup::Corner StartCorner = engine::GridLayoutGroup::Corner::UpperLeft;
    engine::TextAnchor ChildAlignment = engine::TextAnchor::UpperLeft;
};
// Sets a grid's start corner and child alignment per language.
class LocalizeGridLayoutGroup : public Localizer<engine::GridLayoutGroup, GridLayoutGroupProperties> {
public:
    // Takes the grid's current settings as the left-to-right ones; right-to-left
    // languages fill the rows from the other side, aligned to the mirrored side.
    void SetMirroredForRightToLeft() {
        auto* target = Target();
        if (!target) {
            return;
        }
        using Corner = engine::GridLayoutGroup::Corner;
        _localizedValues.clear();
        for (bool rightToLeft : RightToLeftLanguages()) {
            GridLayoutGroupProperties value{target->startCorner, target->childAlignment};
            if (rightToLeft) {
                switch (value.StartCorner) {
                case Corner::UpperLeft: value.StartCorner = Corner::UpperRight; break;
                case Corner::UpperRight: value.StartCorner = Corner::UpperLeft; break;
                case Corner::LowerLeft: value.StartCorner = Corner::LowerRight; break;
                case Corner::LowerRight: value.StartCorner = Corner::LowerLeft; break;
                }
                value.ChildAlignment = MirroredAnchor(value.ChildAlignment);
            }
            _localizedValues.push_back(value);
        }
    }

protected:
    void Apply(engine::GridLayoutGroup& target, int languageIndex) override {
        if (const auto* value = ValueFor(languageIndex)) {
            target.startCorner = value->StartCorner;
            target.childAlignment = value->ChildAlignment;
        }
    }
};
