/*
 * Hands the Pastry kitchen's data to the shared festival run builder, then adds the Pastry
 * stations.
 */
#include "scenes/PastryFoodFestivalScene.h"

#include "scenes/FoodFestivalRunScene.h"
#include "scenes/PastryGameplayScene.h"
#include "scenes/PastryStations.h"

void BuildPastryFoodFestivalScene(engine::Scene& scene) {
    BuildFoodFestivalRunScene(PastryKitchenSceneData());
    AddPastryStations(scene);
}
