#include "scenes/KitchenStageScene.h"

#include <string>

#include "Models/EnumNames.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "gameplay/GameplaySceneInitializer.h"
#include "menu/StageSceneManager.h"
#include "scenes/KitchenGameplayScene.h"
#include "scenes/UiBuilder.h"
#include "shell/Popup.h"
#include "state/GameplayConfigsManager.h"

using namespace engine;
using namespace Pelmora::Models;

namespace {

UiBuilder::PopupParts BuildPage(GameObject* canvas, const std::string& name, const std::string& titleKey, int order) {
    auto parts = UiBuilder::MakePopup(name, canvas, order, {1000, 1500});
    UiBuilder::MakeLocalizedText("Title", parts.panel, titleKey, {900, 100}, {0, 650}, 60);
    Ref<Popup> popup(parts.popup);
    auto* back = UiBuilder::MakeButton("Back", parts.panel, "dialog_popup_back_button", {300, 130},
                                       [popup] { if (popup) popup->DisablePopup(); }, {0, -650});
    parts.popup->_backButton = back;
    return parts;
}

} // namespace

void BuildKitchenStageScene(Stage stage) {
    auto* canvas = GameObject::Create("Canvas");
    UiBuilder::Stretch(canvas);
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    auto* managerObject = GameObject::Create("StageSceneManager");
    auto* manager = managerObject->AddComponent<StageSceneManager>();
    manager->_stage = stage;
    manager->_kitchenPopup = BuildPage(canvas, "KitchenPopup", "stage_kitchen_page_title", 11).popup;
    manager->_restaurantPopup = BuildPage(canvas, "RestaurantPopup", "stage_restaurant_page_title", 12).popup;
    auto levels = BuildPage(canvas, "LevelSelectionPopup", "stage_level_selection_page_title", 13);
    manager->_levelSelectionPopup = levels.popup;
    UiBuilder::MakeButton("PlayButton", levels.panel, "stage_play_first_level_button", {500, 150},
                          [stage] { PlayFirstLevelOfStage(stage); }, {0, 0});
}

void BuildTarvashiStageScene(Scene&) { BuildKitchenStageScene(Stage::Tarvashi); }
void BuildKababiStageScene(Scene&) { BuildKitchenStageScene(Stage::Kababi); }
void BuildPastryStageScene(Scene&) { BuildKitchenStageScene(Stage::Pastry); }
void BuildPizzaStageScene(Scene&) { BuildKitchenStageScene(Stage::Pizza); }

void PlayFirstLevelOfStage(Stage stage) {
    const std::string stageName = EnumName(stage);
    const std::vector<std::string> levels = GameplayConfigsManager::GetLevelsByStage(stageName);
    if (levels.empty()) {
        Log::Error("The stage " + stageName + " has no level files");
        return;
    }
    const std::string levelScene = GameplaySceneName(stage);
    if (SceneManager::IsSceneLoaded(levelScene)) {
        return;
    }
    GameplaySceneInitializer::LevelNumber = 1;
    GameplaySceneInitializer::LevelFileName = levels.front();
    StageSceneManager::StageInitialPage = OutroPage::LevelSelection;
    if (!SceneManager::IsSceneLoaded(stageName)) {
        SceneManager::LoadScene(stageName, LoadSceneMode::Additive);
    }
    SceneManager::LoadSceneAsync(levelScene, LoadSceneMode::Additive);
}

void AddStageButtons(GameObject* canvas) {
    const Stage stages[] = {Stage::Tarvashi, Stage::Kababi, Stage::Pastry, Stage::Pizza};
    float y = -540;
    for (Stage stage : stages) {
        UiBuilder::MakeButton("Play" + EnumName(stage) + "Button", canvas, "main_menu_play_stage_" + EnumName(stage),
                              {600, 110}, [stage] { PlayFirstLevelOfStage(stage); }, {0, y});
        y -= 125;
    }
}
