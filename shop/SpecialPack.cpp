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
    if (_realPriceTextLocalize) _realPriceTextLocalize->SetPackPriceKey(shopBundle.RealPrice, sku + packtexts::RealPriceSuffix);
    packtexts::ApplyTag(_tag.get(), _tagText.get(), shopBundle.Tag);
    if (_titleText) _titleText->text = packtexts::InCurrentLanguage(shopBundle.Title);
    if (_root) _root->SetActive(true);
    _shopBundle = shopBundle;
}

void SpecialPack::Hide() {
    if (_root) _root->SetActive(false);
}

void SpecialPack::OnSpecialPackClick() {
    Pelmora::Models::ShopBundle bundle = _shopBundle;
    std::optional<std::string> coinSprite;
    std::optional<std::string> gemSprite;
    if (_coinPackImage) coinSprite = _coinPackImage->sprite;
    if (_gemPackImage) gemSprite = _gemPackImage->sprite;
    InAppPurchaseManager::BuyPack(bundle.SalePrice, packtexts::Sku(bundle),
                                  packtexts::SpecialDescription(bundle.Coin, bundle.Gem), [bundle, coinSprite, gemSprite] {
                                      engine::Log::Info(BoughtLog);
                                      ShopManager::OnPurchaseSucceeded(bundle, coinSprite, gemSprite, nullptr);
                                  });
}
