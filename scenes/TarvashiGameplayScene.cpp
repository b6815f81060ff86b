#include "scenes/TarvashiGameplayScene.h"

#include "scenes/KitchenGameplayScene.h"
#include "scenes/TarvashiStations.h"

using Pelmora::Models::Stage;

void BuildTarvashiGameplayScene(engine::Scene& scene) {
    BuildKitchenGameplayScene(
        {Stage::Tarvashi,
         {"Bread", "Fries"},
         {"Tarvash", "Fries", "HotDog", "Burger", "Bread", "Lettuce", "Tomato", "Pickles", "Ketchup",
          "WhiteSauce", "Drink", "DeepFryer", "FryingPan", "FoodWarmer"},
         "TarvashiMusic",
         {"Tarvash", "HotDog", "Burger", "Lettuce", "Tomato", "Pickles", "Ketchup", "WhiteSauce"},
         {"Drink"}});
    AddTarvashiStations(scene);
}
