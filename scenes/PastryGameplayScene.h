#pragma once
#include "scenes/KitchenGameplayScene.h"

namespace engine {
class Scene;
}

// "PastryGameplay": a Pastry level.
void BuildPastryGameplayScene(engine::Scene& scene);
// What the Pastry kitchen shows in its level and festival run scenes.
KitchenGameplaySceneData PastryKitchenSceneData();
