#pragma once
#include "Models/Stage.h"

namespace engine {
class GameObject;
}

// The kitchen and restaurant pages of a stage scene: their cells come from the stage's
// upgrade catalogue, one per item name, in the catalogue's order.
void BuildKitchenPage(Pelmora::Models::Stage stage, engine::GameObject* pageRoot, engine::GameObject* panel);
void BuildRestaurantPage(Pelmora::Models::Stage stage, engine::GameObject* canvas, engine::GameObject* pageRoot,
                         engine::GameObject* panel);
