#include "menu/MainMenuManager.h"

#include "Models/EnumNames.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "menu/StageSceneManager.h"
#include "engine/Runtime.h"

using namespace engine;

void MainMenuManager::Awake() { Instance = this; }

void MainMenuManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void MainMenuManager::LoadStageScene(Pelmora::Models::Stage stage, Pelmora::Models::OutroPage stageSceneInitialPage) {
    LoadStageScene(Pelmora::Models::EnumName(stage), stageSceneInitialPage);
}

void MainMenuManager::LoadStageScene(const std::string& sceneName, Pelmora::Models::OutroPage stageSceneInitialPage) {
    if (_isLoadingStageScene) {
        return;
    }
    if (!SceneManager::HasScene(sceneName)) {
        Log::Error("MainMenuManager: there is no scene " + sceneName);
        return;
    }
    _isLoadingStageScene = true;
    StageSceneManager::StageInitialPage = stageSceneInitialPage;
    StartCoroutine(LoadStageSceneRoutine(sceneName));
}

Routine MainMenuManager::LoadStageSceneRoutine(std::string sceneName) {
    const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Additive);
    const AsyncOperation* operation = load.get();
    co_await WaitUntil{[operation] { return operation->isDone(); }};
    // The stage's canvases draw in screen space: they need no camera of the menu's.
    if (_mainMenu) {
        _mainMenu->SetActive(false);
    }
    _loadedStageSceneName = sceneName;
    _isLoadingStageScene = false;
}

void MainMenuManager::EnableMenuUI() {
    if (_mainMenu) {
        _mainMenu->SetActive(true);
    }
    if (_loadedStageSceneName) {
        SceneManager::UnloadSceneAsync(*_loadedStageSceneName);
        _loadedStageSceneName.reset();
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    MainMenuManager::Instance = nullptr;
    MainMenuManager::IsLoadingStageSceneAfterLevelFinished = false;
}};
} // namespace
