/*
 * Mirrors the platform's current store card into the scene by polling it in Update, which shows,
 * refreshes or hides the card object. The two buttons only hand the player's answer to the
 * platform; the card object goes away at the next Update that finds no current card.
 */
#include "shop/StoreCardPopup.h"

#include "platform/StoreCard.h"
#include "shell/LocalizationManager.h"
#include "shop/PackTexts.h"
#include "shop/ShopManager.h"

namespace {
// What the player is buying, as the shop's cards name it (the pack's title, its coins and
// gems); the store's product id only when the shop does not know the product.
std::string PackDescription(const std::string& productId) {
    const auto bundle = ShopManager::FindBundle(productId, true);
    if (!bundle) {
        return productId;
    }
    // Title, coins and gems join as "title - coins + gems". Without a title the " - " is left out,
    // and with neither title nor amounts the product id stands in.
    std::string text = packtexts::InCurrentLanguage(bundle->Title);
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " - ") + part; };
    std::string amounts;
    if (bundle->Coin > 0) {
        amounts = LocalizationManager::GetLocalizedValue(packtexts::CoinAmountKey, {std::to_string(bundle->Coin)});
    }
    if (bundle->Gem > 0) {
        const std::string gems = LocalizationManager::GetLocalizedValue(packtexts::GemAmountKey, {std::to_string(bundle->Gem)});
        amounts += (amounts.empty() ? "" : " + ") + gems;
    }
    if (!amounts.empty()) {
        add(amounts);
    }
    return text.empty() ? productId : text;
}
} // namespace

void StoreCardPopup::Awake() {
    if (_card) _card->SetActive(false);
}

void StoreCardPopup::Update() {
    const auto& current = platform::StoreCard::Current();
    if (!current) {
        if (_card && _card->activeSelf()) _card->SetActive(false);
        return;
    }
    // The generation tells one card from the next: if a second card followed with no empty frame
    // between, testing activeSelf alone would leave the first card's texts on show.
    if (_shownGeneration == platform::StoreCard::Generation() && _card && _card->activeSelf()) {
        return;
    }
    _shownGeneration = platform::StoreCard::Generation();
    if (_storeText) _storeText->text = current->store;
    if (_productText) {
        _productText->text = PackDescription(current->productId) + (current->priceText.empty() ? "" : "  " + current->priceText);
        _productText->isRightToLeftText = LocalizationManager::CurrentLanguage() == "Farsi";
    }
    if (_card) _card->SetActive(true);
}

void StoreCardPopup::OnConfirmButtonClick() { platform::StoreCard::Answer(true); }
void StoreCardPopup::OnCancelButtonClick() { platform::StoreCard::Answer(false); }
