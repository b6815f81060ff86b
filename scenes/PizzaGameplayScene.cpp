/*
 * Describes the Pizza kitchen as data and builds its level scene: the shared kitchen, then the
 * Pizza stations, then the tutorials.
 */
#include "scenes/PizzaGameplayScene.h"

#include "scenes/KitchenGameplayScene.h"
#include "scenes/KitchenTutorials.h"
#include "scenes/PizzaStations.h"

using Pelmora::Models::Stage;

KitchenGameplaySceneData PizzaKitchenSceneData() {
    // The second list holds the breads, the toppings and the soda again, plus the two appliances,
    // so a new topping goes into two lists.
    return {Stage::Pizza,
            {"BreadRound", "BreadSquare"},
            {"BreadRound", "BreadSquare", "Cheese", "Sauce", "Pepperoni", "Mushroom", "BellPepper", "Olive",
             "Soda", "MushroomFryer", "PizzaOven"},
            "PizzaMusic",
            {"Sauce", "Cheese", "Pepperoni", "Mushroom", "BellPepper", "Olive"},
            {"Soda"}};
}

void BuildPizzaGameplayScene(engine::Scene& scene) {
    BuildKitchenGameplayScene(PizzaKitchenSceneData());
    AddPizzaStations(scene);
    AddKitchenTutorials(scene, PizzaKitchenSceneData());
}
