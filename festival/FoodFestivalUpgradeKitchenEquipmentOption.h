#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/Configs/KitchenItemUpgrade.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "menu/KitchenItemStat.h"
#include "shell/LocalizeRtlText.h"

// One appliance offered in the run's upgrade popup: its next level's picture, name and the
// preparation-time and capacity rows (current -> next), or a "maximum" mark.
class FoodFestivalUpgradeKitchenEquipmentOption : public engine::Component {
public:
    // `onUpgradeClicked` is the owner's answer to the upgrade button of an upgradable option:
    // the popup decides whether the upgrade is still open and then has the option `Upgrade`.
    void Initialize(std::function<void(FoodFestivalUpgradeKitchenEquipmentOption&)> onUpgradeClicked);
    void OnUpgradeButtonClick();
    // Writes the next level into the run's item tables.
    void Upgrade();

    // No next level exists (or the appliance cannot be upgraded in this run at all).
    bool IsMaxLevel() const { return _isMaxLevel; }
    int32_t nextLevel() const { return _nextLevel; }
    const std::optional<Pelmora::Models::KitchenItemUpgrade>& nextLevelStats() const { return _nextLevelStats; }

    // Set by the scene builder.
    std::string _itemName;                   // the appliance's name in the stage's upgrades catalogue
    std::vector<std::string> _itemSprites;   // index = level
    engine::Ref<engine::Image> _itemImage;
    engine::Ref<LocalizeRtlText> _itemNameLocalize;
    engine::Ref<KitchenItemStat> _prepTimeStat;
    engine::Ref<KitchenItemStat> _capacityStat;
    engine::Ref<engine::GameObject> _canBeUpgradedObject;  // holds the upgrade button
    engine::Ref<engine::GameObject> _cannotBeUpgradedObject;

private:
    int32_t _nextLevel = 0;
    std::optional<Pelmora::Models::KitchenItemUpgrade> _nextLevelStats;
    std::function<void(FoodFestivalUpgradeKitchenEquipmentOption&)> _onUpgradeClicked;
    bool _isMaxLevel = true;
};
