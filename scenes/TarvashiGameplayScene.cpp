/*
 * Builds the Tarvashi level in three steps: the shared kitchen scene, this kitchen's stations,
 * then the tutorials, which get the same data as the kitchen.
 */
#include "scenes/TarvashiGameplayScene.h"

#include "scenes/KitchenGameplayScene.h"
#include "scenes/KitchenTutorials.h"
#include "scenes/TarvashiStations.h"

using Pelmora::Models::Stage;

KitchenGameplaySceneData TarvashiKitchenSceneData() {
    // The values are matched by position, so their order must follow the members of
    // KitchenGameplaySceneData.
    return {Stage::Tarvashi,
            {"Bread", "Fries"},
            {"Tarvash", "Fries", "HotDog", "Burger", "Bread", "Lettuce", "Tomato", "Pickles", "Ketchup",
             "WhiteSauce", "Drink", "DeepFryer", "FryingPan", "FoodWarmer"},
            "TarvashiMusic",
            {"Tarvash", "HotDog", "Burger", "Lettuce", "Tomato", "Pickles", "Ketchup", "WhiteSauce"},
            {"Drink"}};
}

void BuildTarvashiGameplayScene(engine::Scene& scene) {
    BuildKitchenGameplayScene(TarvashiKitchenSceneData());
    AddTarvashiStations(scene);
    AddKitchenTutorials(scene, TarvashiKitchenSceneData());
}
