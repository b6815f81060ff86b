#pragma once
#include "Models/ShopBundle.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/LocalizeRtlText.h"

// Buys a special pack (coins and gems together) through the store; once the server has
// confirmed it, the pack is granted with the pictures shown for it and `boughtLog` logged.
void BuySpecialPack(const Pelmora::Models::ShopBundle& bundle, const engine::Image* coinImage,
                    const engine::Image* gemImage, const char* boughtLog);

// A special pack's card (coins and gems together), on both the coin and the gem page.
class SpecialPack : public engine::Component {
public:
    static constexpr const char* BoughtLog = "Bought SpecialPack";

    void Initialize(const Pelmora::Models::ShopBundle& shopBundle);
    void Hide();
    void OnSpecialPackClick();
    const Pelmora::Models::ShopBundle& Bundle() const { return _shopBundle; }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Image> _coinPackImage;
    engine::Ref<engine::Image> _gemPackImage;
    engine::Ref<LocalizeRtlText> _coinTextLocalize;
    engine::Ref<LocalizeRtlText> _gemTextLocalize;
    engine::Ref<LocalizeRtlText> _realPriceTextLocalize;
    engine::Ref<LocalizeRtlText> _salePriceTextLocalize;
    engine::Ref<engine::GameObject> _tag;
    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _tagText;

private:
    Pelmora::Models::ShopBundle _shopBundle;
};
