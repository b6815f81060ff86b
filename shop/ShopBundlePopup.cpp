/*
 * Presents one bundle in a popup and starts its purchase. Initialize fills the texts, prices, tag
 * and visible parts, keeps a copy of the bundle and opens the popup; the purchase button then buys
 * from that copy, so Initialize has to come first.
 */
#include "shop/ShopBundlePopup.h"

#include "engine/Log.h"
#include "shop/InAppPurchaseManager.h"
#include "shop/PackTexts.h"
#include "shop/ShopManager.h"
#include "shop/SpecialPack.h"

namespace {
constexpr const char* CoinPackDescriptionKey = "shop_bundle_popup_desciption_CoinPack";
constexpr const char* GemPackDescriptionKey = "shop_bundle_popup_desciption_GemPack";
constexpr const char* SpecialPackDescriptionKey = "shop_bundle_popup_desciption_SpecialPack";
} // namespace

void ShopBundlePopup::Initialize(const Pelmora::Models::ShopBundle& shopBundle) {
    const std::string sku = packtexts::Sku(shopBundle);
    if (_coinAmountText) _coinAmountText->text = std::to_string(shopBundle.Coin);
    if (_gemAmountText) _gemAmountText->text = std::to_string(shopBundle.Gem);
    if (_coinPart) _coinPart->SetActive(shopBundle.Coin > 0);
    if (_gemPart) _gemPart->SetActive(shopBundle.Gem > 0);
    if (_plusIcon) _plusIcon->SetActive(shopBundle.Coin > 0 && shopBundle.Gem > 0);
    if (_salePriceTextLocalize) _salePriceTextLocalize->SetPackPriceKey(shopBundle.SalePrice, sku);
    // The suffix keeps the two prices under separate keys: for the SKU "pack1" the real price uses
    // "pack1_real".
    if (_realPriceTextLocalize) _realPriceTextLocalize->SetPackPriceKey(shopBundle.RealPrice, sku + packtexts::RealPriceSuffix);
    if (_realPrice) _realPrice->SetActive(shopBundle.RealPrice != shopBundle.SalePrice);
    packtexts::ApplyTag(_tag.get(), _tagText.get(), shopBundle.Tag);
    // By the amounts, not by the bundle's type.
    const char* description = shopBundle.Gem == 0   ? CoinPackDescriptionKey
                              : shopBundle.Coin == 0 ? GemPackDescriptionKey
                                                     : SpecialPackDescriptionKey;
    // Gems are tested first, so a bundle with neither currency gets the coin text; 500 coins with
    // 20 gems get the special one.
    if (_descriptionTextLocalize) _descriptionTextLocalize->SetKey(description);
    // A copy, because ShopManager passes an entry of a list that the next SetShopData replaces.
    _shopBundle = shopBundle;
    // Our layout group lays out again on the next frame by itself: no spacing nudge needed.
    if (_popup) _popup->EnablePopup();
}

void ShopBundlePopup::OnPurchaseButtonClick() {
    BuySpecialPack(_shopBundle, _coinPackImage.get(), _gemPackImage.get(), BoughtLog);
}
