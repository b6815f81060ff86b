#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/LayoutGroup.h"
#include "shell/ILocalizer.h"
#include "shell/LocalizationManager.h"

// Whether each language, in language order, is written right to left (scene layout:
// the values of a mirrored layout are made from one left-to-right layout).
inline std::vector<bool> RightToLeftLanguages() {
    std::vector<bool> rightToLeft;
    for (const auto& language : LocalizationManager::Settings().Languages) {
        rightToLeft.push_back(language.Direction == TextDirection::RTL);
    }
    return rightToLeft;
}

// The anchor on the other side of the vertical centre line (left and right swapped).
constexpr engine::TextAnchor MirroredAnchor(engine::TextAnchor anchor) {
    using engine::TextAnchor;
    switch (anchor) {
    case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
    case TextAnchor::UpperRight: return TextAnchor::UpperLeft;
    case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
    case TextAnchor::MiddleRight: return TextAnchor::MiddleLeft;
    case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
    case TextAnchor::LowerRight: return TextAnchor::LowerLeft;
    default: return anchor;
    }
}

// Shows one value per language (in language order) on the component T of its object.
template <class T, class U>
class Localizer : public engine::Component, public ILocalizer {
public:
    std::vector<U> _localizedValues;

    void ApplyLocalization(int languageIndex) override {
        if (T* target = Target()) {
            Apply(*target, languageIndex);
        }
    }

protected:
    // Applies the value of the language to the target.
    virtual void Apply(T& target, int languageIndex) = 0;
    // The value of the language, or null when none was given for it.
    const U* ValueFor(int languageIndex) const {
        return languageIndex >= 0 && languageIndex < static_cast<int>(_localizedValues.size())
                   ? &_localizedValues[languageIndex]
                   : nullptr;
    }
    T* Target() {
        if (!_targetComponent) {
            _targetComponent = GetComponent<T>();
        }
        return _targetComponent.get();
    }

    engine::Ref<T> _targetComponent;

private:
    void Awake() override { _targetComponent = GetComponent<T>(); }
    void Start() override { ApplyLocalization(LocalizationManager::CurrentLanguageIndex()); }
};
