#include "scenes/SceneRegistry.h"

#include "engine/SceneManager.h"

void RegisterAllScenes() {
    engine::SceneManager::RegisterScene("Loading", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene&) {});
}
