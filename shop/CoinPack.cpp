/*
 * Fills a coin card from a server bundle and starts the purchase when it is clicked. Initialize
 * shows the card and keeps the bundle; the click copies that bundle into the after-purchase
 * action, which passes it to the shop manager.
 */
#include "shop/CoinPack.h"

#include "engine/Log.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/PackTexts.h"
#include "shop/ShopManager.h"

void CoinPack::Initialize(const Pelmora::Models::ShopBundle& shopBundle) {
    // Each reference is optional, so a card built without one of its texts still works.
    if (_coinTextLocalize) _coinTextLocalize->SetKey(packtexts::CoinAmountKey, {std::to_string(shopBundle.Coin)});
    if (_priceTextLocalize) _priceTextLocalize->SetPackPriceKey(shopBundle.SalePrice, packtexts::Sku(shopBundle));
    packtexts::ApplyTag(_tag.get(), _tagText.get(), shopBundle.Tag);
    if (_root) _root->SetActive(true);
    _coinPack = shopBundle;
}

void CoinPack::Hide() {
    if (_root) _root->SetActive(false);
}

void CoinPack::OnCoinPackClick() {
    // The after-purchase action holds the pack and the picture's name, not this card: the
    // answer may come after the menu is gone.
    Pelmora::Models::ShopBundle bundle = _coinPack;
    std::optional<std::string> coinSprite;
    // Without an image the name stays unset and the purchase goes on.
    if (_coinPackImage) coinSprite = _coinPackImage->sprite;
    InAppPurchaseManager::BuyPack(bundle.SalePrice, packtexts::Sku(bundle), packtexts::CoinDescription(bundle.Coin),
                                  [bundle, coinSprite] {
                                      engine::Log::Info(BoughtLog);
                                      // Only the coin picture is passed; the gem picture is left
                                      // out.
                                      ShopManager::OnPurchaseSucceeded(bundle, coinSprite, std::nullopt, nullptr);
                                  });
}
