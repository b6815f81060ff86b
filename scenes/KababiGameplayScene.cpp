/*
 * Describes the Kababi kitchen once as data and builds its level scene from that in three steps:
 * kitchen, stations, tutorials.
 */
#include "scenes/KababiGameplayScene.h"

#include "scenes/KababiStations.h"
#include "scenes/KitchenGameplayScene.h"
#include "scenes/KitchenTutorials.h"

using Pelmora::Models::Stage;

// Returned by value and built anew on each call, so no caller can alter what another one gets.
KitchenGameplaySceneData KababiKitchenSceneData() {
    return {Stage::Kababi,
            {"Rice", "Bread", "Ash"},
            {"KababKoobideh", "JujehKabab", "KababBarg", "Tomato", "Orange", "Herbs", "Bread", "Rice", "Ash",
             "Doogh", "Brazier", "Furnace", "AshPot", "RicePot"},
            "KababiMusic",
            {"KababKoobideh", "JujehKabab", "KababBarg", "Tomato", "Orange", "Herbs"},
            {"Doogh"}};
}

void BuildKababiGameplayScene(engine::Scene& scene) {
    BuildKitchenGameplayScene(KababiKitchenSceneData());
    // Looks its parent up in the scene, so the kitchen has to be built before it.
    AddKababiStations(scene);
    AddKitchenTutorials(scene, KababiKitchenSceneData());
}
