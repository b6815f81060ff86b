#include "scenes/SceneRegistry.h"

#include "engine/SceneManager.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"

void RegisterAllScenes() {
    engine::SceneManager::RegisterScene("Loading", BuildLoadingScene);
    engine::SceneManager::RegisterScene("MainMenu", BuildMainMenuScene);
}
