#include "scenes/SceneRegistry.h"

#include "engine/SceneManager.h"
#include "scenes/GameSignals.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/KababiGameplayScene.h"
#include "scenes/KababiStageScene.h"
#include "scenes/PastryGameplayScene.h"
#include "scenes/PastryStageScene.h"
#include "scenes/PizzaGameplayScene.h"
#include "scenes/PizzaStageScene.h"
#include "scenes/TarvashiGameplayScene.h"
#include "scenes/TarvashiStageScene.h"

void RegisterAllScenes() {
    ConnectGameSignals();
    engine::SceneManager::RegisterScene("Loading", BuildLoadingScene);
    engine::SceneManager::RegisterScene("MainMenu", BuildMainMenuScene);
    engine::SceneManager::RegisterScene("Tarvashi", BuildTarvashiStageScene);
    engine::SceneManager::RegisterScene("Kababi", BuildKababiStageScene);
    engine::SceneManager::RegisterScene("Pastry", BuildPastryStageScene);
    engine::SceneManager::RegisterScene("Pizza", BuildPizzaStageScene);
    engine::SceneManager::RegisterScene("TarvashiGameplay", BuildTarvashiGameplayScene);
    engine::SceneManager::RegisterScene("KababiGameplay", BuildKababiGameplayScene);
    engine::SceneManager::RegisterScene("PastryGameplay", BuildPastryGameplayScene);
    engine::SceneManager::RegisterScene("PizzaGameplay", BuildPizzaGameplayScene);
}
