/*
 * Sets up the festival run from the kitchen's shared data, then adds its stations.
 */
#include "scenes/TarvashiFoodFestivalScene.h"

#include "scenes/FoodFestivalRunScene.h"
#include "scenes/TarvashiGameplayScene.h"
#include "scenes/TarvashiStations.h"

void BuildTarvashiFoodFestivalScene(engine::Scene& scene) {
    BuildFoodFestivalRunScene(TarvashiKitchenSceneData());
    AddTarvashiStations(scene);
}
