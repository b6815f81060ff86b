#pragma once
#include "engine/WorldText.h"
#include "shell/TextLocalizer.h"

// The localizer of a world-space text shaped right to left in right-to-left languages.
class LocalizeRtlText3D : public TextLocalizer<engine::WorldText> {
protected:
    void AfterTextSet() override {
        if (auto* target = Target()) {
            target->Reshape();
        }
    }
};
