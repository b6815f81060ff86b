/*
 * Fills a special pack's card from a bundle and sends its purchase to the store. Initialize keeps
 * the bundle that a later click buys, so it must run before OnSpecialPackClick.
 */
#include "shop/SpecialPack.h"

#include "engine/Log.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/PackTexts.h"
#include "shop/ShopManager.h"

void SpecialPack::Initialize(const Pelmora::Models::ShopBundle& shopBundle) {
    const std::string sku = packtexts::Sku(shopBundle);
    if (_coinTextLocalize) _coinTextLocalize->SetKey(packtexts::CoinAmountKey, {std::to_string(shopBundle.Coin)});
    if (_gemTextLocalize) _gemTextLocalize->SetKey(packtexts::GemAmountKey, {std::to_string(shopBundle.Gem)});
    if (_salePriceTextLocalize) _salePriceTextLocalize->SetPackPriceKey(shopBundle.SalePrice, sku);
    // The suffix gives the real price a key of its own, apart from the sale price registered under
    // the plain SKU.
    if (_realPriceTextLocalize) _realPriceTextLocalize->SetPackPriceKey(shopBundle.RealPrice, sku + packtexts::RealPriceSuffix);
    packtexts::ApplyTag(_tag.get(), _tagText.get(), shopBundle.Tag);
    if (_titleText) _titleText->text = packtexts::InCurrentLanguage(shopBundle.Title);
    if (_root) _root->SetActive(true);
    _shopBundle = shopBundle;
}

void SpecialPack::Hide() {
    if (_root) _root->SetActive(false);
}

// The callback may run long after the click, so it holds copies of the bundle and the sprite names
// instead of the image pointers. A null image leaves its sprite unset. `boughtLog` is kept as a
// bare pointer, so its text must outlive the purchase, as a string literal does.
void BuySpecialPack(const Pelmora::Models::ShopBundle& bundle, const engine::Image* coinImage,
                    const engine::Image* gemImage, const char* boughtLog) {
    std::optional<std::string> coinSprite;
    std::optional<std::string> gemSprite;
    if (coinImage) coinSprite = coinImage->sprite;
    if (gemImage) gemSprite = gemImage->sprite;
    InAppPurchaseManager::BuyPack(bundle.SalePrice, packtexts::Sku(bundle),
                                  packtexts::SpecialDescription(bundle.Coin, bundle.Gem),
                                  [bundle, coinSprite, gemSprite, boughtLog] {
                                      engine::Log::Info(boughtLog);
                                      ShopManager::OnPurchaseSucceeded(bundle, coinSprite, gemSprite, nullptr);
                                  });
}

void SpecialPack::OnSpecialPackClick() {
    BuySpecialPack(_shopBundle, _coinPackImage.get(), _gemPackImage.get(), BoughtLog);
}
