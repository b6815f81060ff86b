#include "festival/FoodFestivalUpgradeKitchenEquipmentOption.h"

void FoodFestivalUpgradeKitchenEquipmentOption::Initialize(std::function<void()> onUpgradeAction) {
    _onUpgradeAction = std::move(onUpgradeAction);
}
void FoodFestivalUpgradeKitchenEquipmentOption::OnUpgradeButtonClick() {}
