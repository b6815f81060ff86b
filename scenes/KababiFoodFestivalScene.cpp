/*
 * Builds the shared festival run around the Kababi kitchen first, because the stations are placed
 * under objects it creates.
 */
#include "scenes/KababiFoodFestivalScene.h"

#include "scenes/FoodFestivalRunScene.h"
#include "scenes/KababiGameplayScene.h"
#include "scenes/KababiStations.h"

void BuildKababiFoodFestivalScene(engine::Scene& scene) {
    BuildFoodFestivalRunScene(KababiKitchenSceneData());
    AddKababiStations(scene);
}
