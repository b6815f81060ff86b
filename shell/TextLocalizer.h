#pragma once
#include <cctype>
#include <string>
#include <vector>

#include "Networking/LocationChecker.h"
#include "shell/Localizer.h"
#include "shell/StorePrices.h"

// Shows the text of a localization key with the font, outline material and direction of
// the language. `SetKey` shows a key (with '#' filled), `SetText` a ready text.
template <class T>
class TextLocalizer : public Localizer<T, std::string>, public ITextLocalizer {
public:
    struct TextPropertiesRecord {
        std::string Key;
    };
    TextPropertiesRecord TextProperties;
    // Position in the outline material list of the language, or in the fixed font's presets when
    // FixedFontAsset is set.
    int OutlineIndex = 0;
    bool FixedFontAsset = false;
    FontAssetDetails FixedFontAssetDetails;

    void ApplyLocalization() { ApplyLocalization(_currentlyLocalizedLanguage); }

    void ApplyLocalization(int languageIndex) override {
        // Without a key there is nothing to look up, so the text stays and only font, material and
        // direction follow the language.
        if (TextProperties.Key.empty()) {
            auto& languages = LocalizationManager::Settings().Languages;
            SetOtherSettings(languages[ClampLanguage(languageIndex)]);
            return;
        }
        SetTextValue(languageIndex, _replaceStrings);
    }

    // Keeps the replacements of the last key, whereas SetKey puts its own in their place, none by
    // default.
    void SelectKey(const std::string& newKey) override {
        TextProperties.Key = newKey;
        ApplyLocalization(_currentlyLocalizedLanguage);
    }

    void SetKey(const std::string& key, const std::vector<std::string>& replaceStrings = {}) {
        TextProperties.Key = key;
        SetTextValue(_currentlyLocalizedLanguage, replaceStrings);
    }

    virtual void SetTextValue(int languageIndex, const std::vector<std::string>& replaceStrings) {
        languageIndex = ClampLanguage(languageIndex);
        std::string value = LocalizationManager::GetLocalizedValue(TextProperties.Key, languageIndex, replaceStrings);
        // Localized values spell a line break as a backslash followed by 'n'; each such pair
        // becomes one real newline. The search resumes just after it.
        for (size_t at = value.find("\\n"); at != std::string::npos; at = value.find("\\n", at + 1)) {
            value.replace(at, 2, "\n");
        }
        if (T* target = this->Target()) {
            target->text = value;
        }
        SetOtherSettings(LocalizationManager::Settings().Languages[languageIndex]);
        // ApplyLocalization passes _replaceStrings itself as the argument, so this may be a
        // self-assignment, which leaves a vector unchanged.
        _replaceStrings = replaceStrings;
        _currentlyLocalizedLanguage = languageIndex;
        // Last, so that an override finds the text, direction and font as well as the stored
        // language already in place.
        AfterTextSet();
    }

    // Leaves the key alone, so a later ApplyLocalization with a non-empty key shows the key's text
    // again.
    void SetText(const std::string& text) {
        if (T* target = this->Target()) {
            target->text = text;
        }
        SetOtherSettings(LocalizationManager::Settings().Languages[ClampLanguage(_currentlyLocalizedLanguage)]);
        AfterTextSet();
    }

    virtual void SetOtherSettings(const LanguageProperties& language) {
        T* target = this->Target();
        if (!target) {
            return;
        }
        target->isRightToLeftText = language.Direction == TextDirection::RTL;
        // An index outside the language's list falls back to the first material. The field itself
        // is changed, so the fallback stays for later languages.
        if (language.OutlineMaterials.empty() || OutlineIndex < 0 ||
            OutlineIndex >= static_cast<int>(language.OutlineMaterials.size())) {
            OutlineIndex = 0;
        }
        if (FixedFontAsset) {
            target->font = FixedFontAssetDetails.FontAsset;
            // The presets can be fewer than the language's materials, so the index is checked
            // again; past the end the material name is empty.
            target->fontMaterial = OutlineIndex < static_cast<int>(FixedFontAssetDetails.MaterialPresets.size())
                                       ? FixedFontAssetDetails.MaterialPresets[OutlineIndex]
                                       : std::string();
        } else {
            target->font = language.FontAsset;
            target->fontMaterial = language.OutlineMaterials.empty() ? std::string() : language.OutlineMaterials[OutlineIndex];
        }
    }

    static constexpr const char* PackPriceKey = "shop_bundle_price";

    // A pack's price: in Iran the toman price with its digits grouped by three, else the
    // store's own price text. The groups are joined by bare commas: the renderer keeps such a
    // number one left-to-right run inside a right-to-left line, so it reads the same in both
    // languages (spaced groups would be ordered as separate words, and take more room).
    void SetPackPriceKey(long long price, const std::string& productId) {
        if (LocationChecker::IsPlayerInIran()) {
            SetKey(PackPriceKey, {GroupedPrice(price)});
            return;
        }
        std::string lower = productId;
        for (auto& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (auto price = StorePrices::LocalizedPrice(lower)) {
            if (T* target = this->Target()) {
                target->text = *price;
            }
        }
    }

    // 1500000 -> "1,500,000".
    static std::string GroupedPrice(long long price) {
        const std::string digits = std::to_string(price < 0 ? -price : price);
        std::string out = price < 0 ? "-" : "";
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) {
                out += ',';
            }
            out += digits[i];
        }
        return out;
    }

    // The text last given to the target.
    std::string Text() {
        T* target = this->Target();
        return target ? target->text : std::string();
    }

    int currentlyLocalizedLanguage() const { return _currentlyLocalizedLanguage; }
    const std::vector<std::string>& replaceStrings() const { return _replaceStrings; }

protected:
    // Called after the target's text changed (the right-to-left texts re-shape here).
    virtual void AfterTextSet() {}

    void Apply(T&, int languageIndex) override { ApplyLocalization(languageIndex); }

    // An index out of range becomes 0, not the nearest valid one. Callers index Languages with the
    // result, so the list needs at least one entry.
    static int ClampLanguage(int languageIndex) {
        int count = static_cast<int>(LocalizationManager::Settings().Languages.size());
        return languageIndex < 0 || languageIndex >= count ? 0 : languageIndex;
    }

    int _currentlyLocalizedLanguage = 0;
    std::vector<std::string> _replaceStrings;
};
