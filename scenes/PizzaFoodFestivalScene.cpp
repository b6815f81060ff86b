/*
 * Hands the Pizza kitchen's data to the shared festival run builder, then adds the Pizza stations.
 */
#include "scenes/PizzaFoodFestivalScene.h"

#include "scenes/FoodFestivalRunScene.h"
#include "scenes/PizzaGameplayScene.h"
#include "scenes/PizzaStations.h"

void BuildPizzaFoodFestivalScene(engine::Scene& scene) {
    BuildFoodFestivalRunScene(PizzaKitchenSceneData());
    AddPizzaStations(scene);
}
