#pragma once
#include <string>

#include "engine/Image.h"
#include "shell/Localizer.h"

// Shows a sprite per language on a UI image.
class LocalizeImage : public Localizer<engine::Image, std::string> {
protected:
    void Apply(engine::Image& target, int languageIndex) override {
        if (const auto* value = ValueFor(languageIndex)) {
            target.sprite = *value;
        }
    }
};
