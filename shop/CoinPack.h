/*
 * Declares a card that joins the scene's widgets to the bundle they show.
 */
#pragma once
#include "Models/ShopBundle.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/LocalizeRtlText.h"

// A coin pack's card on the shop's coin page.
class CoinPack : public engine::Component {
public:
    static constexpr const char* BoughtLog = "Bought CoinPack";

    void Initialize(const Pelmora::Models::ShopBundle& shopBundle);
    void Hide();
    void OnCoinPackClick();
    const Pelmora::Models::ShopBundle& Bundle() const { return _coinPack; }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _root;
    // Read at click time only for its sprite name.
    engine::Ref<engine::Image> _coinPackImage;
    engine::Ref<LocalizeRtlText> _coinTextLocalize;
    engine::Ref<LocalizeRtlText> _priceTextLocalize;
    engine::Ref<engine::GameObject> _tag;
    engine::Ref<engine::Text> _tagText;

private:
    // Copy of the bundle last given to Initialize. The click takes price and SKU from it, so it
    // must match the texts on the card.
    Pelmora::Models::ShopBundle _coinPack;
};
