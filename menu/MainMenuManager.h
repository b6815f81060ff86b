#pragma once
#include <optional>
#include <string>

#include "Models/Stage.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "state/Configs/OutroPage.h"

// The main menu: it loads a stage's scene on top of the menu (hiding the menu's own UI)
// and takes it away again.
class MainMenuManager : public engine::Component {
public:
    static inline MainMenuManager* Instance = nullptr;
    // True while a finished level brings the menu and its stage back.
    static inline bool IsLoadingStageSceneAfterLevelFinished = false;

    // Opens the stage's scene on `stageSceneInitialPage`; ignored while one is loading.
    void LoadStageScene(const std::string& sceneName, Pelmora::Models::OutroPage stageSceneInitialPage);
    void LoadStageScene(Pelmora::Models::Stage stage, Pelmora::Models::OutroPage stageSceneInitialPage);
    // Shows the menu again and takes a loaded stage scene away.
    void EnableMenuUI();
    bool IsStageSceneLoaded() const { return _loadedStageSceneName.has_value(); }
    bool IsLoadingStageScene() const { return _isLoadingStageScene; }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _mainMenu;
    engine::Ref<engine::Camera> _mainMenuCamera;

private:
    void Awake() override;
    void OnDestroy() override;
    engine::Routine LoadStageSceneRoutine(std::string sceneName);

    std::optional<std::string> _loadedStageSceneName;
    bool _isLoadingStageScene = false;
};
