#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "menu/KitchenItem.h"
#include "menu/KitchenItemStat.h"
#include "shell/LocalizeRtlText.h"
#include "state/Configs/Food.h"
#include "state/Configs/KitchenItem.h"

// The kitchen page of a stage: the equipment and food cells, the selected item's current
// and next values with the price of its next upgrade, and the paid upgrade, the upgrade
// for an ad (equipment) and the gem refill (the refillable food).
class KitchenPopupManager : public engine::Component {
public:
    static constexpr const char* KitchenTutorialID = "KitchenPopup";
    static constexpr const char* RequiredLevelKey = "kitchen_item_required_level";
    static constexpr const char* RefillAmountKey = "refill_food_current_amount";

    static inline KitchenPopupManager* Instance = nullptr;

    void OnKitchenItemClick(KitchenItem* item);
    void ShowItemInfo(KitchenItem* item);
    void OnUpgradeButtonClick();
    void OnUpgradeWithAdButtonClick();
    void OnRefillFoodButtonClick();
    void OnBackButtonClick();

    KitchenItem* currentlySelectedItem() const { return _currentlySelectedItem.get(); }
    // The refill's gem price for the selected food now (0 when it cannot be refilled).
    int32_t RefillPrice() const;

    // Set by the scene builder.
    std::vector<engine::Ref<KitchenItem>> _kitchenItems;
    engine::Ref<engine::ScrollRect> _itemsScrollView;
    engine::Ref<engine::GameObject> _isLockedUI;
    engine::Ref<engine::GameObject> _isUnlockedUI;
    engine::Ref<LocalizeRtlText> _unlockRequriedLevelText;
    engine::Ref<engine::Image> _itemImage;
    engine::Ref<engine::GameObject> _upgradeXPReward;
    engine::Ref<engine::Text> _upgradeXPRewardText;
    engine::Ref<KitchenItemStat> _prepTimeStat;
    engine::Ref<KitchenItemStat> _priceStat;
    engine::Ref<KitchenItemStat> _capacityStat;
    engine::Ref<engine::GameObject> _refillGroup;
    engine::Ref<engine::GameObject> _refillEffect;
    engine::Ref<LocalizeRtlText> _refillFoodCurrentAmountText;
    engine::Ref<engine::GameObject> _refillButton;
    engine::Ref<engine::Text> _refillFoodRequiredGem;
    engine::Ref<engine::GameObject> _freeUpgradeGroup;
    engine::Ref<engine::GameObject> _upgradePriceGroup;
    engine::Ref<engine::GameObject> _upgradeCoinGroup;
    engine::Ref<engine::GameObject> _upgradePlusIcon;
    engine::Ref<engine::GameObject> _upgradeGemGroup;
    engine::Ref<engine::Text> _upgradeCoinText;
    engine::Ref<engine::Text> _upgradeGemText;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Refresh(KitchenItem* item, int32_t newLevel);
    void ShowPrice(const std::optional<Pelmora::Models::GeneralResources>& price, int32_t rewardXP);

    engine::Ref<KitchenItem> _currentlySelectedItem;
};
