/*
 * Maps scene names to the functions that build them, so that the scene manager can open a scene by
 * its name. Only the functions themselves are handed over; no scene is built during registration.
 */
#include "scenes/SceneRegistry.h"

#include "engine/SceneManager.h"
#include "scenes/GameSignals.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/KababiFoodFestivalScene.h"
#include "scenes/KababiGameplayScene.h"
#include "scenes/KababiStageScene.h"
#include "scenes/PastryFoodFestivalScene.h"
#include "scenes/PastryGameplayScene.h"
#include "scenes/PastryStageScene.h"
#include "scenes/PizzaFoodFestivalScene.h"
#include "scenes/PizzaGameplayScene.h"
#include "scenes/PizzaStageScene.h"
#include "scenes/TarvashiFoodFestivalScene.h"
#include "scenes/TarvashiGameplayScene.h"
#include "scenes/TarvashiStageScene.h"

void RegisterAllScenes() {
    // Signals come first, so they are connected before any scene can be looked up by name and
    // built.
    ConnectGameSignals();
    engine::SceneManager::RegisterScene("Loading", BuildLoadingScene);
    engine::SceneManager::RegisterScene("MainMenu", BuildMainMenuScene);
    // A stage is registered under the bare restaurant name, while the gameplay and festival scenes
    // add a suffix to it.
    engine::SceneManager::RegisterScene("Tarvashi", BuildTarvashiStageScene);
    engine::SceneManager::RegisterScene("Kababi", BuildKababiStageScene);
    engine::SceneManager::RegisterScene("Pastry", BuildPastryStageScene);
    engine::SceneManager::RegisterScene("Pizza", BuildPizzaStageScene);
    // Each group of four keeps the order Tarvashi, Kababi, Pastry, Pizza. An entry put in the
    // middle moves the later ones: "Tarvashi" is now third, "TarvashiGameplay" seventh.
    engine::SceneManager::RegisterScene("TarvashiGameplay", BuildTarvashiGameplayScene);
    engine::SceneManager::RegisterScene("KababiGameplay", BuildKababiGameplayScene);
    engine::SceneManager::RegisterScene("PastryGameplay", BuildPastryGameplayScene);
    engine::SceneManager::RegisterScene("PizzaGameplay", BuildPizzaGameplayScene);
    engine::SceneManager::RegisterScene("TarvashiFoodFestival", BuildTarvashiFoodFestivalScene);
    engine::SceneManager::RegisterScene("KababiFoodFestival", BuildKababiFoodFestivalScene);
    engine::SceneManager::RegisterScene("PastryFoodFestival", BuildPastryFoodFestivalScene);
    engine::SceneManager::RegisterScene("PizzaFoodFestival", BuildPizzaFoodFestivalScene);
}
