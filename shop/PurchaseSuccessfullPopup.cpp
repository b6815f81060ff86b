/*
 * Fills and opens the popup for one purchase. Initialize shows the parts that match the amounts,
 * picks the title and gives the claim button a listener that carries this purchase's values. The
 * click raises ShopRewards::Claimed with the start points of the flights, then runs the caller's
 * follow-up, then closes the popup.
 */
#include "shop/PurchaseSuccessfullPopup.h"

#include "shop/ShopRewards.h"

void PurchaseSuccessfullPopup::Initialize(int coin, int gem, const std::optional<std::string>& coinPackSprite,
                                          const std::optional<std::string>& gemPackSprite,
                                          std::function<void()> afterClaimedFunction) {
    if (_coinReward) _coinReward->SetActive(coin > 0);
    if (_gemReward) _gemReward->SetActive(gem > 0);
    if (_plusIcon) _plusIcon->SetActive(coin > 0 && gem > 0);
    if (coinPackSprite && _coinRewardImage) _coinRewardImage->sprite = *coinPackSprite;
    if (gemPackSprite && _gemRewardImage) _gemRewardImage->sprite = *gemPackSprite;
    if (_titleTextLocalize) {
        // 50 coins and 0 gems take CoinTitleKey; both above zero take SpecialTitleKey, with the
        // coins as its first argument.
        if (coin <= 0) {
            _titleTextLocalize->SetKey(GemTitleKey, {std::to_string(gem)});
        } else if (gem <= 0) {
            _titleTextLocalize->SetKey(CoinTitleKey, {std::to_string(coin)});
        } else {
            _titleTextLocalize->SetKey(SpecialTitleKey, {std::to_string(coin), std::to_string(gem)});
        }
    }
    if (_claimButton) {
        // Initialize can run again on the same popup; a listener left from an earlier purchase
        // would raise its claim too.
        _claimButton->onClick.RemoveAllListeners();
        engine::Ref<PurchaseSuccessfullPopup> self(this);
        _claimButton->onClick.AddListener([self, coin, gem, afterClaimedFunction] {
            if (!self) return;
            // Positions are read at the click; a currency that was not granted stays none.
            std::optional<engine::Vector3> coinFrom, gemFrom;
            if (coin > 0 && self->_coinReward) coinFrom = self->_coinReward->transform().position();
            if (gem > 0 && self->_gemReward) gemFrom = self->_gemReward->transform().position();
            ShopRewards::Claimed().Raise(coinFrom, gemFrom);
            if (afterClaimedFunction) afterClaimedFunction();
            if (self->_popup) self->_popup->DisablePopup();
        });
    }
    if (_popup) _popup->EnablePopup();
}
