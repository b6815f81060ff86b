#include "scenes/LoadingScene.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "scenes/NetworkObjects.h"
#include "scenes/ShellObjects.h"
#include "scenes/ShopScene.h"
#include "scenes/UiBuilder.h"
#include "shell/GooglePlayPolicyPopup.h"
#include "shell/LoadingSceneManager.h"
#include "shell/LoadingUI.h"
#include "engine/Runtime.h"

void BuildLoadingScene(engine::Scene& scene) {
    using namespace engine;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = Camera::MainCameraTag;
    cameraObject->AddComponent<Camera>();

    GameObject* canvas = GameObject::Create("Canvas");
    UiBuilder::Stretch(canvas);
    canvas->AddComponent<Canvas>();

    Image* background = UiBuilder::MakeImage("Background", canvas, "", {0, 0});
    UiBuilder::Stretch(&background->gameObject());
    background->color = {0.98f, 0.82f, 0.55f, 1};

    UiBuilder::MakeImage("Logo", canvas, "PelmoraLogo", {720, 480}, {0, 380});

    Image* spinnerImage = UiBuilder::MakeImage("LoadingIcon", canvas, "LoadingIcon", {160, 160}, {0, -300});
    auto* loadingUi = canvas->AddComponent<LoadingUI>();
    loadingUi->_loadingIconRectTransform = &spinnerImage->gameObject();

    GameObject* versionObject = UiBuilder::MakeObject("GameVersionText", canvas, {600, 60});
    auto* versionRect = versionObject->GetComponent<RectTransform>();
    versionRect->anchorMin = versionRect->anchorMax = {0.5f, 0};
    versionRect->anchoredPosition = {0, 80};
    auto* versionText = versionObject->AddComponent<Text>();
    versionText->fontSize = 36;
    versionText->color = {0.35f, 0.2f, 0.1f, 1};

    GameObject* policyObject = GameObject::Create("GooglePlayPolicyPopup", canvas);
    auto* policy = policyObject->AddComponent<GooglePlayPolicyPopup>();

    GameObject* managerObject = GameObject::Create("LoadingSceneManager");
    auto* manager = managerObject->AddComponent<LoadingSceneManager>();
    manager->_market = LoadingSceneOptions::market;
    manager->_googlePlayPolicyPopup = policy;
    manager->_gameVersionText = versionText;

    AddShellObjects(scene);
    AddNetworkObjects(scene);
    AddStoreServices(scene);
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    LoadingSceneOptions::market = Pelmora::Models::Market::CafeBazaar;
}};
} // namespace
