/*
 * Declares the popup that offers a single bundle: Initialize fills the scene's widgets and keeps
 * the bundle, and the purchase button buys what was kept.
 */
#pragma once
#include "Models/ShopBundle.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"

// The popup of one bundle that the server asks the menu to offer.
class ShopBundlePopup : public engine::Component {
public:
    static constexpr const char* BoughtLog = "Bought from ShopBundlePopup";

    void Initialize(const Pelmora::Models::ShopBundle& shopBundle);
    void OnPurchaseButtonClick();
    // A default-constructed bundle until the first Initialize.
    const Pelmora::Models::ShopBundle& Bundle() const { return _shopBundle; }

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    engine::Ref<engine::VerticalLayoutGroup> _layoutGroup;
    engine::Ref<LocalizeRtlText> _descriptionTextLocalize;
    engine::Ref<engine::GameObject> _coinPart;
    engine::Ref<engine::GameObject> _plusIcon;
    engine::Ref<engine::GameObject> _gemPart;
    // Both images are handed to the purchase along with the bundle; Initialize leaves them as they
    // are.
    engine::Ref<engine::Image> _coinPackImage;
    engine::Ref<engine::Image> _gemPackImage;
    engine::Ref<engine::Text> _coinAmountText;
    engine::Ref<engine::Text> _gemAmountText;
    engine::Ref<engine::GameObject> _tag;
    engine::Ref<engine::Text> _tagText;
    // The whole real price block, hidden when the real and the sale price are equal.
    engine::Ref<engine::GameObject> _realPrice;
    engine::Ref<LocalizeRtlText> _realPriceTextLocalize;
    engine::Ref<LocalizeRtlText> _salePriceTextLocalize;

private:
    // Replaced by each Initialize; it must match what is on screen, since the button buys from it.
    Pelmora::Models::ShopBundle _shopBundle;
};
