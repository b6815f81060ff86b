#pragma once
#include "Models/Stage.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

// A stage's scene ("Kababi"): its manager and its three pages (kitchen, restaurant and
// level selection) as popups, loaded on top of the main menu.
void BuildKitchenStageScene(Pelmora::Models::Stage stage);
void BuildTarvashiStageScene(engine::Scene& scene);
void BuildKababiStageScene(engine::Scene& scene);
void BuildPastryStageScene(engine::Scene& scene);
void BuildPizzaStageScene(engine::Scene& scene);

