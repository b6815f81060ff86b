#include "scenes/LoadingScene.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "scenes/ShellObjects.h"
#include "shell/GooglePlayPolicyPopup.h"
#include "shell/LoadingSceneManager.h"
#include "shell/LoadingUI.h"

void BuildLoadingScene(engine::Scene& scene) {
    using namespace engine;

    GameObject* canvas = GameObject::Create("Canvas");
    auto* canvasRect = canvas->AddComponent<RectTransform>();
    canvasRect->anchorMin = {0, 0};
    canvasRect->anchorMax = {1, 1};
    canvasRect->sizeDelta = {0, 0};

    GameObject* versionObject = GameObject::Create("GameVersionText", canvas);
    auto* versionRect = versionObject->AddComponent<RectTransform>();
    versionRect->anchorMin = versionRect->anchorMax = {0.5f, 0};
    versionRect->anchoredPosition = {0, 80};
    versionRect->sizeDelta = {600, 60};
    auto* versionText = versionObject->AddComponent<Text>();
    versionText->fontSize = 36;

    GameObject* spinner = GameObject::Create("LoadingIcon", canvas);
    auto* spinnerRect = spinner->AddComponent<RectTransform>();
    spinnerRect->anchoredPosition = {0, -300};
    spinnerRect->sizeDelta = {160, 160};
    auto* loadingUi = canvas->AddComponent<LoadingUI>();
    loadingUi->_loadingIconRectTransform = spinner;

    GameObject* policyObject = GameObject::Create("GooglePlayPolicyPopup", canvas);
    auto* policy = policyObject->AddComponent<GooglePlayPolicyPopup>();

    GameObject* managerObject = GameObject::Create("LoadingSceneManager");
    auto* manager = managerObject->AddComponent<LoadingSceneManager>();
    manager->_market = LoadingSceneOptions::market;
    manager->_googlePlayPolicyPopup = policy;
    manager->_gameVersionText = versionText;

    AddShellObjects(scene);
}
