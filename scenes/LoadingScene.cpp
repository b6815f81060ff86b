/*
 * Builds the start-up scene in one pass: camera, canvas with background, logo, spinner and version
 * text, then the consent popup, the app services and the manager that is handed the pieces.
 * Objects are joined by assigning pointers, so the popup and the version text have to exist before
 * the manager is set up. The market comes from a static option read during the build, so it must
 * be set before BuildLoadingScene is called.
 */
#include "scenes/LoadingScene.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "scenes/AdObjects.h"
#include "scenes/NetworkObjects.h"
#include "scenes/ShellObjects.h"
#include "scenes/ShopScene.h"
#include "scenes/UiBuilder.h"
#include "shell/AnalyticsManager.h"
#include "shell/GooglePlayPolicyPopup.h"
#include "shell/LocalNotificationManager.h"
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
    // Stretch takes the place of the zero size given above, so the plain colour fills the canvas
    // at any screen shape.
    UiBuilder::Stretch(&background->gameObject());
    background->color = {0.98f, 0.82f, 0.55f, 1};

    UiBuilder::MakeImage("Logo", canvas, "PelmoraLogo", {720, 480}, {0, 380});

    Image* spinnerImage = UiBuilder::MakeImage("LoadingIcon", canvas, "LoadingIcon", {160, 160}, {0, -300});
    auto* loadingUi = canvas->AddComponent<LoadingUI>();
    loadingUi->_loadingIconRectTransform = &spinnerImage->gameObject();

    GameObject* versionObject = UiBuilder::MakeObject("GameVersionText", canvas, {600, 60});
    auto* versionRect = versionObject->GetComponent<RectTransform>();
    // Both anchors sit at the bottom centre, so the text keeps its distance of 80 from the lower
    // edge on tall and short screens alike.
    versionRect->anchorMin = versionRect->anchorMax = {0.5f, 0};
    versionRect->anchoredPosition = {0, 80};
    auto* versionText = versionObject->AddComponent<Text>();
    versionText->fontSize = 36;
    versionText->color = {0.35f, 0.2f, 0.1f, 1};

    auto policyParts = UiBuilder::MakePopup("GooglePlayPolicyPopup", canvas, 90, {900, 980});
    auto* policy = policyParts.holder->AddComponent<GooglePlayPolicyPopup>();
    policy->_popup = policyParts.popup;
    // The two buttons capture this handle instead of the raw pointer and test it on each click.
    Ref<GooglePlayPolicyPopup> policyRef(policy);
    UiBuilder::MakeImage("Icon", policyParts.panel, "InfoIcon", {200, 200}, {0, 320});
    UiBuilder::MakeLocalizedText("Title", policyParts.panel, "google_play_policy_popup_title", {800, 80}, {0, 170}, 56);
    UiBuilder::MakeLocalizedText("Message", policyParts.panel, "google_play_policy_popup_message", {780, 200},
                                 {0, 20}, 42);
    // The buttons are 320 wide at x = -190 and 190, which leaves a gap of 60 between them and
    // keeps both inside the 900 wide panel.
    UiBuilder::MakeButton("Read", policyParts.panel, "google_play_policy_popup_read_button", {320, 130},
                          [policyRef] { if (policyRef) policyRef->OnReadButtonClick(); }, {-190, -250});
    UiBuilder::MakeButton("Accept", policyParts.panel, "google_play_policy_popup_accept_button", {320, 130},
                          [policyRef] { if (policyRef) policyRef->OnAcceptButtonClick(); }, {190, -250});
    // The consent cannot be put aside: the back key leaves it open.

    // The notification scheduler and analytics live from here on.
    GameObject* services = GameObject::Create("AppServices");
    services->AddComponent<AnalyticsManager>();
    services->AddComponent<LocalNotificationManager>();

    GameObject* managerObject = GameObject::Create("LoadingSceneManager");
    auto* manager = managerObject->AddComponent<LoadingSceneManager>();
    // Read once, here: changing the option later does not reach a manager that is already built.
    manager->_market = LoadingSceneOptions::market;
    manager->_googlePlayPolicyPopup = policy;
    manager->_gameVersionText = versionText;

    AddShellObjects(scene);
    AddNetworkObjects(scene);
    AddAdObjects();
    AddStoreServices(scene);
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    // Has to repeat the initial value given in the header; if the two differed, a run after a
    // reset would start with another market than a fresh process.
    LoadingSceneOptions::market = Pelmora::Models::Market::CafeBazaar;
}};
} // namespace
