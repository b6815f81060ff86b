#include "scenes/PastryGameplayScene.h"

#include "scenes/KitchenGameplayScene.h"
#include "scenes/PastryStations.h"

using Pelmora::Models::Stage;

void BuildPastryGameplayScene(engine::Scene& scene) {
    BuildKitchenGameplayScene({Stage::Pastry,
                               {"CakeMold", "CupcakeMold"},
                               {"CakeMold", "CupcakeMold", "CakeBase", "Cherry", "Kiwi", "Strawberry",
                                "VanillaWhippedCream", "ChocolateWhippedCream", "Tea", "Oven"},
                               "PastryMusic",
         {"CakeBase", "Cherry", "Kiwi", "Strawberry", "VanillaWhippedCream", "ChocolateWhippedCream"},
         {"Tea"}});
    AddPastryStations(scene);
}
