/*
 * Polls the store's current payment card each frame, shows or hides the window to match, and
 * passes the player's choice back to the store.
 */
#include "shop/StoreCardPopup.h"

#include "platform/StoreCard.h"

void StoreCardPopup::Awake() {
    if (_card) _card->SetActive(false);
}

void StoreCardPopup::Update() {
    const auto& current = platform::StoreCard::Current();
    if (!current) {
        if (_card && _card->activeSelf()) _card->SetActive(false);
        return;
    }
    // Redraws when the generation changes, even with a card already up, so a following purchase
    // replaces the old text.
    if (_shownGeneration == platform::StoreCard::Generation() && _card && _card->activeSelf()) {
        return;
    }
    _shownGeneration = platform::StoreCard::Generation();
    if (_storeText) _storeText->text = current->store;
    if (_productText) {
        _productText->text = current->productId + (current->priceText.empty() ? "" : "  " + current->priceText);
    }
    if (_card) _card->SetActive(true);
}

void StoreCardPopup::OnConfirmButtonClick() { platform::StoreCard::Answer(true); }
void StoreCardPopup::OnCancelButtonClick() { platform::StoreCard::Answer(false); }
