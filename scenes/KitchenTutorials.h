#pragma once

#include "scenes/KitchenGameplayScene.h"

namespace engine {
class Scene;
}

// The level scene's tutorials, laid over its stations once they are built: each new item's
// introduction pointing at the item, the stage's first order walked through from the first
// tap to the serving, the other orders', the burnt food's and the achievements'.
void AddKitchenTutorials(engine::Scene& scene, const KitchenGameplaySceneData& data);
