#pragma once
#include <string>

#include "Models/Stage.h"
#include "scenes/KitchenGameplayScene.h"

// Builds a festival run scene's objects around the stage's kitchen: the run's set-up and
// loop, its header with the countdown and milestone markers, the start popup, the in-run
// upgrade and results popups, the loading page, the reward popup, toasts, the back key
// and the stage's sound manager. Returns the kitchen's parent, where the stage's stations go.
engine::GameObject* BuildFoodFestivalRunScene(const KitchenGameplaySceneData& data);

// The scene name of a stage's festival run: "KababiFoodFestival".
std::string FoodFestivalRunSceneName(Pelmora::Models::Stage stage);
