#include "scenes/SceneRegistry.h"

#include "engine/SceneManager.h"
#include "scenes/LoadingScene.h"

void RegisterAllScenes() {
    engine::SceneManager::RegisterScene("Loading", BuildLoadingScene);
    engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene&) {});
}
