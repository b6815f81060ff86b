#include "scenes/FoodFestivalRunPopups.h"

#include "engine/GameObject.h"
#include "festival/FoodFestivalFinishRunPopup.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentPopup.h"

FoodFestivalUpgradeKitchenEquipmentPopup* BuildFoodFestivalUpgradePopup(engine::GameObject* canvas,
                                                                        Pelmora::Models::Stage) {
    auto* object = engine::GameObject::Create("FoodFestivalUpgradePopup", canvas);
    return object->AddComponent<FoodFestivalUpgradeKitchenEquipmentPopup>();
}

FoodFestivalFinishRunPopup* BuildFoodFestivalFinishRunPopup(engine::GameObject* canvas) {
    auto* object = engine::GameObject::Create("FoodFestivalFinishRunPopup", canvas);
    return object->AddComponent<FoodFestivalFinishRunPopup>();
}
