#pragma once
#include "Models/Stage.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

// What every stage's scene ("Kababi") holds: its manager and its three pages (kitchen,
// restaurant and level selection) as popups, loaded on top of the main menu. Each stage's
// own builder file (scenes/<Stage>StageScene.cpp) calls it.
void BuildKitchenStageScene(Pelmora::Models::Stage stage);

