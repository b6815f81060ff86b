#pragma once
#include "scenes/KitchenGameplayScene.h"

namespace engine {
class Scene;
}

// "PizzaGameplay": a Pizza level.
void BuildPizzaGameplayScene(engine::Scene& scene);
// What the Pizza kitchen shows in its level and festival run scenes.
KitchenGameplaySceneData PizzaKitchenSceneData();
