#pragma once
#include <string>
#include <vector>

#include "Models/Stage.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine
class CustomerSpotsManager;
class GameplayHeaderTimer;
class Popup;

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

// What a level scene and a festival run scene of a stage share: the camera, the scene's
// managers with the back key and the stage's sound manager (inactive until the set-up
// switches it on), the kitchen with its background, customer row and the parent of the
// stage's stations, and the screen canvas.
struct KitchenSceneParts {
    engine::GameObject* managers = nullptr;
    engine::GameObject* soundManager = nullptr;
    CustomerSpotsManager* customerSpots = nullptr;
    engine::GameObject* stations = nullptr;
    engine::GameObject* canvas = nullptr;
};
KitchenSceneParts BuildKitchenScene(const KitchenGameplaySceneData& data);
// The reward popup, the toast and the loading page (returned) over the kitchen's canvas.
Popup* AddKitchenLoadingPageAndShell(const KitchenSceneParts& parts);
// The countdown's dial, warning and "mm:ss" text on `timerObject` (180 x 180).
GameplayHeaderTimer* BuildHeaderTimer(engine::GameObject* timerObject);
// One reward flight (inactive) for a ParticlesManager's pool.
engine::GameObject* MakeParticleFlight(const std::string& name, engine::GameObject* parent);

// Builds the level scene's shared objects: the set-up and the level loop, the header and
// its timer, the customer row, the start and finish popups, the reward
// popup, toasts, the pause menu, the back key and the level's sound manager (the tutorials
// come over the stations, AddKitchenTutorials). Returns the
// kitchen's parent, where the stage's stations go.
engine::GameObject* BuildKitchenGameplayScene(const KitchenGameplaySceneData& data);

// The scene name of a stage's level: "KababiGameplay".
std::string GameplaySceneName(Pelmora::Models::Stage stage);
