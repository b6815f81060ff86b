#pragma once
#include "Models/Stage.h"

namespace engine {
class GameObject;
} // namespace engine

class FoodFestivalFinishRunPopup;
class FoodFestivalUpgradeKitchenEquipmentPopup;

// The festival run's free equipment upgrade popup under the canvas: one option per
// upgradable appliance of the stage, each with its pictures per level.
FoodFestivalUpgradeKitchenEquipmentPopup* BuildFoodFestivalUpgradePopup(engine::GameObject* canvas,
                                                                        Pelmora::Models::Stage stage);

// The festival run's results popup under the canvas.
FoodFestivalFinishRunPopup* BuildFoodFestivalFinishRunPopup(engine::GameObject* canvas);
