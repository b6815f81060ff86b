#pragma once
#include <string>

// A component that shows something per language; the localization manager calls it on
// every language change.
class ILocalizer {
public:
    virtual ~ILocalizer() = default;
    virtual void ApplyLocalization(int languageIndex) = 0;
};

// A localizer of a text (its key can be chosen and shown).
class ITextLocalizer {
public:
    virtual ~ITextLocalizer() = default;
    virtual void SelectKey(const std::string& newKey) = 0;
};
