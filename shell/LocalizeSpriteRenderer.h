#pragma once
#include <string>

#include "engine/SpriteRenderer.h"
#include "shell/Localizer.h"

// Shows a sprite per language on a sprite renderer.
class LocalizeSpriteRenderer : public Localizer<engine::SpriteRenderer, std::string> {
protected:
    void Apply(engine::SpriteRenderer& target, int languageIndex) override {
        if (const auto* value = ValueFor(languageIndex)) {
            target.sprite = *value;
        }
    }
};
