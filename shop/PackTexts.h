#pragma once
#include <optional>
#include <string>

#include "Models/LocalizedText.h"
#include "Models/ShopBundle.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "shell/LocalizationManager.h"

// What the pack cards and the bundle popup show alike.
namespace packtexts {

inline constexpr const char* CoinAmountKey = "shop_bundle_coin_amount";
inline constexpr const char* GemAmountKey = "shop_bundle_gem_amount";
inline constexpr const char* RealPriceSuffix = "_real";

// A server text in the current language: Farsi in Farsi, English otherwise.
inline std::string InCurrentLanguage(const std::optional<Pelmora::Models::LocalizedText>& text) {
    if (!text) {
        return "";
    }
    bool farsi = LocalizationManager::CurrentLanguage() == "Farsi";
    return (farsi ? text->Farsi : text->English).value_or("");
}

// The tag is shown exactly when its text is not empty.
inline void ApplyTag(engine::GameObject* tag, engine::Text* tagText,
                     const std::optional<Pelmora::Models::LocalizedText>& value) {
    std::string text = InCurrentLanguage(value);
    if (tag) {
        tag->SetActive(!text.empty());
    }
    if (tagText) {
        tagText->text = text;
    }
}

// The web payment's description of a pack (Persian, whatever the language).
inline std::string CoinDescription(int coin) { return "پلمورا - " + std::to_string(coin) + "سکه"; }
inline std::string GemDescription(int gem) { return "پلمورا - " + std::to_string(gem) + "الماس"; }
inline std::string SpecialDescription(int coin, int gem) {
    return "پلمورا - " + std::to_string(coin) + "سکه و " + std::to_string(gem) + " الماس";
}

inline std::string Sku(const Pelmora::Models::ShopBundle& bundle) { return bundle.SKU.value_or(""); }

} // namespace packtexts
