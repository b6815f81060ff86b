#pragma once
#include "scenes/KitchenGameplayScene.h"

namespace engine {
class Scene;
}

// "TarvashiGameplay": a Tarvashi level.
void BuildTarvashiGameplayScene(engine::Scene& scene);
// What the Tarvashi kitchen shows in its level and festival run scenes.
KitchenGameplaySceneData TarvashiKitchenSceneData();
