/*
 * Moves an object to the position stored for the current language, at start and again on each
 * ApplyLocalization call. A language without an entry leaves the object where it is.
 */
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "shell/ILocalizer.h"
#include "shell/LocalizationManager.h"

struct TransformProperties {
    engine::Vector3 Position{};
};

// Places an object at a world position per language.
class LocalizeTransform : public engine::Component, public ILocalizer {
public:
    std::vector<TransformProperties> _localizedValues;

    void ApplyLocalization(int languageIndex) override {
        if (languageIndex >= 0 && languageIndex < static_cast<int>(_localizedValues.size())) {
            transform().SetPosition(_localizedValues[languageIndex].Position);
        }
    }
    // Copies the object's current world position into the language's entry (scene layout).
    void SetTransformProperties(int languageIndex) {
        if (languageIndex < 0) {
            return;
        }
        if (static_cast<int>(_localizedValues.size()) <= languageIndex) {
            // Skipped languages get a default entry that counts as given: setting index 3 on an
            // empty list also creates 0 to 2.
            _localizedValues.resize(languageIndex + 1);
        }
        _localizedValues[languageIndex] = {transform().position()};
    }

private:
    void Start() override { ApplyLocalization(LocalizationManager::CurrentLanguageIndex()); }
};
