#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"

// Tells the player what a finalised purchase brought; its claim button flies the coins and
// gems to the header (the wallet was credited already).
class PurchaseSuccessfullPopup : public engine::Component {
public:
    static constexpr const char* CoinTitleKey = "coin_pack_purchase_successful_title";
    static constexpr const char* GemTitleKey = "gem_pack_purchase_successful_title";
    static constexpr const char* SpecialTitleKey = "special_pack_purchase_successful_title";

    void Initialize(int coin, int gem, const std::optional<std::string>& coinPackSprite,
                    const std::optional<std::string>& gemPackSprite, std::function<void()> afterClaimedFunction);

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    engine::Ref<LocalizeRtlText> _titleTextLocalize;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::GameObject> _coinReward;
    engine::Ref<engine::GameObject> _plusIcon;
    engine::Ref<engine::GameObject> _gemReward;
    engine::Ref<engine::Image> _coinRewardImage;
    engine::Ref<engine::Image> _gemRewardImage;
};
