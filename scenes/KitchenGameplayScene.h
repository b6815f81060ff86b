#pragma once
#include <string>
#include <vector>

#include "Models/Stage.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

// What a stage's level scene holds besides the shared objects: the base foods its order
// pictures show, the names of its items (for their introduction tutorials), the foods an
// order can put on a dish (pictured under the dish) and the drinks a customer may order.
struct KitchenGameplaySceneData {
    Pelmora::Models::Stage Stage;
    std::vector<std::string> OrderBaseFoods;
    std::vector<std::string> ItemNames;
    std::string Music;
    std::vector<std::string> Toppings;
    std::vector<std::string> Drinks;
};

// Builds the level scene's shared objects: the set-up and the level loop, the header and
// its timer, the customer row, the start and finish popups, the tutorials, the reward
// popup, toasts, the pause menu, the back key and the level's sound manager. Returns the
// kitchen's parent, where the stage's stations go.
engine::GameObject* BuildKitchenGameplayScene(const KitchenGameplaySceneData& data);

// The scene name of a stage's level: "KababiGameplay".
std::string GameplaySceneName(Pelmora::Models::Stage stage);
