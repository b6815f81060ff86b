#pragma once
#include "engine/Text.h"
#include "shell/TextLocalizer.h"

// The localizer of a UI text shaped right to left in right-to-left languages.
class LocalizeRtlText : public TextLocalizer<engine::Text> {
protected:
    void AfterTextSet() override {
        if (auto* target = Target()) {
            target->Reshape();
        }
    }
};
