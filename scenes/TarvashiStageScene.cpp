/*
 * Passes the Tarvashi stage to the shared kitchen stage builder.
 */
#include "scenes/TarvashiStageScene.h"

#include "scenes/KitchenStageScene.h"

void BuildTarvashiStageScene(engine::Scene&) {
    BuildKitchenStageScene(Pelmora::Models::Stage::Tarvashi);
}
