#include "festival/FoodFestivalUpgradeKitchenEquipmentPopup.h"

#include "engine/Runtime.h"

void FoodFestivalUpgradeKitchenEquipmentPopup::Initialize() {}
void FoodFestivalUpgradeKitchenEquipmentPopup::OnEquipmentUpgraded() {}
void FoodFestivalUpgradeKitchenEquipmentPopup::ReinitializeKitchen() {}
void FoodFestivalUpgradeKitchenEquipmentPopup::OnDestroy() { ReleasePause(); }
void FoodFestivalUpgradeKitchenEquipmentPopup::ReleasePause() {}

namespace {
const engine::StaticReset resetStatics{[] { FoodFestivalUpgradeKitchenEquipmentPopup::CanUpgrade = false; }};
}
