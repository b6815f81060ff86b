/*
 * Passes the Kababi stage to the shared stage scene builder.
 */
#include "scenes/KababiStageScene.h"

#include "scenes/KitchenStageScene.h"

void BuildKababiStageScene(engine::Scene&) {
    BuildKitchenStageScene(Pelmora::Models::Stage::Kababi);
}
