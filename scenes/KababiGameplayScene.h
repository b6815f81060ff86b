#pragma once
#include "scenes/KitchenGameplayScene.h"

namespace engine {
class Scene;
}

// "KababiGameplay": a Kababi level.
void BuildKababiGameplayScene(engine::Scene& scene);
// What the Kababi kitchen shows in its level and festival run scenes.
KitchenGameplaySceneData KababiKitchenSceneData();
