#pragma once
#include <string>

#include "engine/RawImage.h"
#include "shell/Localizer.h"

// Shows a texture per language on a raw image.
class LocalizeRawImage : public Localizer<engine::RawImage, std::string> {
protected:
    void Apply(engine::RawImage& target, int languageIndex) override {
        if (const auto* value = ValueFor(languageIndex)) {
            target.texture = *value;
        }
    }
};
