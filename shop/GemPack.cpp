/*
 * Fills a gem card from a server bundle and starts the purchase when it is clicked. Initialize
 * shows the card and keeps the bundle that a later click buys.
 */
#include "shop/GemPack.h"

#include "engine/Log.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/PackTexts.h"
#include "shop/ShopManager.h"

void GemPack::Initialize(const Pelmora::Models::ShopBundle& shopBundle) {
    if (_gemTextLocalize) _gemTextLocalize->SetKey(packtexts::GemAmountKey, {std::to_string(shopBundle.Gem)});
    if (_priceTextLocalize) _priceTextLocalize->SetPackPriceKey(shopBundle.SalePrice, packtexts::Sku(shopBundle));
    packtexts::ApplyTag(_tag.get(), _tagText.get(), shopBundle.Tag);
    if (_root) _root->SetActive(true);
    _gemPack = shopBundle;
}

void GemPack::Hide() {
    if (_root) _root->SetActive(false);
}

void GemPack::OnGemPackClick() {
    // Copied so that the after-purchase action does not need this card, which may be gone when the
    // answer comes.
    Pelmora::Models::ShopBundle bundle = _gemPack;
    std::optional<std::string> gemSprite;
    // Without an image the name stays unset and the purchase goes on.
    if (_gemPackImage) gemSprite = _gemPackImage->sprite;
    InAppPurchaseManager::BuyPack(bundle.SalePrice, packtexts::Sku(bundle), packtexts::GemDescription(bundle.Gem),
                                  [bundle, gemSprite] {
                                      engine::Log::Info(BoughtLog);
                                      // Only the gem picture is passed; the coin picture is left
                                      // out.
                                      ShopManager::OnPurchaseSucceeded(bundle, std::nullopt, gemSprite, nullptr);
                                  });
}
