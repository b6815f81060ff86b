/*
 * Builds the Pastry stage scene by passing its stage to the shared builder.
 */
#include "scenes/PastryStageScene.h"

#include "scenes/KitchenStageScene.h"

void BuildPastryStageScene(engine::Scene&) {
    BuildKitchenStageScene(Pelmora::Models::Stage::Pastry);
}
