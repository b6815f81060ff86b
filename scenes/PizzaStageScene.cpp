/*
 * Builds the Pizza stage scene by passing its stage to the shared builder.
 */
#include "scenes/PizzaStageScene.h"

#include "scenes/KitchenStageScene.h"

void BuildPizzaStageScene(engine::Scene&) {
    BuildKitchenStageScene(Pelmora::Models::Stage::Pizza);
}
