/*
 * Describes the Pastry kitchen as data and builds its level scene from it. The shared kitchen is
 * built first, then the Pastry stations, then the tutorials, which get the same data as the
 * kitchen.
 */
#include "scenes/PastryGameplayScene.h"

#include "scenes/KitchenGameplayScene.h"
#include "scenes/KitchenTutorials.h"
#include "scenes/PastryStations.h"

using Pelmora::Models::Stage;

KitchenGameplaySceneData PastryKitchenSceneData() {
    // The long second list repeats the names of the two-mold list and of the last two lists, and
    // adds the oven; a new food has to be entered in both places.
    return {Stage::Pastry,
            {"CakeMold", "CupcakeMold"},
            {"CakeMold", "CupcakeMold", "CakeBase", "Cherry", "Kiwi", "Strawberry", "VanillaWhippedCream",
             "ChocolateWhippedCream", "Tea", "Oven"},
            "PastryMusic",
            {"CakeBase", "Cherry", "Kiwi", "Strawberry", "VanillaWhippedCream", "ChocolateWhippedCream"},
            {"Tea"}};
}

void BuildPastryGameplayScene(engine::Scene& scene) {
    BuildKitchenGameplayScene(PastryKitchenSceneData());
    AddPastryStations(scene);
    AddKitchenTutorials(scene, PastryKitchenSceneData());
}
