/*
 * Builds a stage's menu scene in code: one canvas with a background, three full-page popups joined
 * by tabs, and a task list reachable from all three. BuildKitchenStageScene drives it. It makes
 * the pages first, hands their popups to the stage's scene manager, then fills each page through
 * its root, which holds the page's component, and its panel, which holds the visible widgets.
 * Button callbacks hold their targets through Ref and test them at the click, because the scene's
 * objects may be gone by then. Control passes between pages by disabling one popup and enabling
 * another.
 */
#include "scenes/KitchenStageScene.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Models/EnumNames.h"
#include "engine/Canvas.h"
#include "engine/GridLayoutGroup.h"
#include "engine/RectMask2D.h"
#include "engine/ScrollRect.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/LevelSelectionPopup.h"
#include "menu/MainMenuManager.h"
#include "menu/StageSceneManager.h"
#include "menu/StageTask.h"
#include "menu/StageTasksManager.h"
#include "scenes/MenuWidgets.h"
#include "scenes/MenuTutorials.h"
#include "scenes/StagePages.h"
#include "scenes/UiBuilder.h"
#include "shell/LocalizeGridLayoutGroup.h"
#include "shell/Popup.h"
#include "state/GameplayConfigsManager.h"

using namespace engine;
using namespace Pelmora::Models;

namespace {

// The order passed in becomes the popup's own order on the shared canvas. The returned parts give
// the caller the root for the page's component, the panel for widgets and the popup for switching.
UiBuilder::PopupParts BuildPage(GameObject* canvas, const std::string& name, const std::string& titleKey, int order) {
    auto parts = UiBuilder::MakePopup(name, canvas, order, {1000, 1500});
    auto* title = UiBuilder::MakeLocalizedText("Title", parts.panel, titleKey, {560, 100}, {-150, 650}, 60);
    Ref<Popup> popup(parts.popup);
    // Back to the menu, which takes the stage scene away.
    auto* back = UiBuilder::MakeButton("Back", parts.panel, "dialog_popup_back_button", {300, 130}, [popup] {
        if (popup) popup->DisablePopup();
        if (MainMenuManager::Instance) MainMenuManager::Instance->EnableMenuUI();
    }, {-330, -650});
    // The popup also keeps the button itself, besides the click listener above.
    parts.popup->_backButton = back;
    // Read from the right in Persian: the title on the right, the way back on the right.
    UiBuilder::MirrorForRightToLeft({&title->gameObject(), &back->gameObject()});
    return parts;
}

// The tabs under each page's title that switch to another page of the stage.
void AddPageTabs(GameObject* panel, Popup* self, const std::vector<std::pair<std::string, Popup*>>& pages) {
    const char* keys[] = {"stage_kitchen_page_title", "stage_restaurant_page_title", "stage_level_selection_page_title"};
    const char* names[] = {"KitchenTab", "RestaurantTab", "LevelsTab"};
    float x = -320;
    for (size_t i = 0; i < pages.size() && i < 3; ++i, x += 320) {
        Ref<Popup> from(self);
        Ref<Popup> to(pages[i].second);
        auto* tab = UiBuilder::MakeButton(names[i], panel, keys[i], {300, 100}, [from, to] {
            // A page's own tab does nothing, otherwise the click would close and reopen the page
            // already shown.
            if (!from || !to || from.get() == to.get()) return;
            from->DisablePopupWithoutTweening();
            to->EnablePopupWithoutTweening();
        }, {x, 550});
        UiBuilder::MirrorForRightToLeft({&tab->gameObject()});
        // The tab of the page it stands on gets a brown tint, to mark where the player is.
        if (pages[i].second == self) {
            if (auto* image = tab->gameObject().GetComponent<Image>()) image->color = {0.55f, 0.35f, 0.2f, 1};
        }
    }
}

// Four cells and the three gaps between them take 4 * 200 + 3 * 30 = 890, which fits the view's
// width of 900. A larger cell or gap needs a wider view.
constexpr float LevelCellSize = 200;
constexpr float LevelCellSpacing = 30;
constexpr Vector2 MapViewSize{900, 960};

// One level button: its stars (or open or locked) picture, its number, its play button
// and the extra-reward marker.
Level* MakeLevelButton(GameObject* parent) {
    auto* image = UiBuilder::MakeImage("Level", parent, "LevelLocked", {LevelCellSize, LevelCellSize});
    auto* level = image->gameObject().AddComponent<Level>();
    level->_image = image;
    Ref<Level> self(level);
    auto* play = UiBuilder::MakeButton("PlayButton", &image->gameObject(), "", {LevelCellSize, LevelCellSize},
                                       [self] { if (self) self->OnPlayButtonClick(); });
    if (auto* playImage = play->gameObject().GetComponent<Image>()) {
        // Alpha 0 hides the button's own picture, so the star or lock picture under it shows while
        // the button still covers the whole cell for clicks.
        playImage->color = {1, 1, 1, 0};
    }
    level->_playButton = &play->gameObject();
    auto* number = UiBuilder::MakeObject("Number", &image->gameObject(), {LevelCellSize, 80}, {0, 10});
    auto* text = number->AddComponent<Text>();
    text->fontSize = 64;
    // The number lies within the play button's area. As a raycast target it could take the click
    // meant for the button; the same holds for the reward icon below.
    text->raycastTarget = false;
    level->_levelNumberText = text;
    auto* reward = UiBuilder::MakeImage("ExtraReward", &image->gameObject(), "GiftBoxIcon", {70, 70}, {70, 70});
    reward->raycastTarget = false;
    level->_extraRewardIcon = &reward->gameObject();
    return level;
}

// The level map page: a vertical scroll view over a grid of four buttons a row, and the
// page's play button for the open level.
void BuildLevelMap(Stage stage, GameObject* page, GameObject* panel) {
    auto* map = page->AddComponent<LevelSelectionPopup>();
    map->_levelLockedSprite = "LevelLocked";
    map->_level0StarSprite = "LevelStars0";
    map->_level1StarSprite = "LevelStars1";
    map->_level2StarSprite = "LevelStars2";
    map->_level3StarSprite = "LevelStars3";

    // Tall enough for every row of the stage's levels.
    const size_t levels = GameplayConfigsManager::GetLevelsByStage(stage).size();
    // Division rounded up, so a partly filled last row still counts: 10 levels at four a row give
    // (10 + 3) / 4 = 3 rows, and no levels give 0.
    const size_t rows = (levels + LevelSelectionPopup::LevelsPerRow - 1) / LevelSelectionPopup::LevelsPerRow;
    // Each row takes a cell and a gap, plus one gap for the top padding. Three rows give 3 * 230 +
    // 30 = 720, which leaves a gap of 30 under the last row too. The height must change together
    // with the grid's cell size, spacing and padding set below.
    auto [scroll, content] = UiBuilder::MakeScrollView(
        "LevelsView", panel, MapViewSize, {0, -20}, "Levels",
        static_cast<float>(rows) * (LevelCellSize + LevelCellSpacing) + LevelCellSpacing);
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {LevelCellSize, LevelCellSize};
    grid->spacing = {LevelCellSpacing, LevelCellSpacing};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = LevelSelectionPopup::LevelsPerRow;
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->padding.top = static_cast<int>(LevelCellSpacing);
    // Level 1 at the upper left in English, at the upper right in Persian.
    content->AddComponent<LocalizeGridLayoutGroup>()->SetMirroredForRightToLeft();
    map->_scrollRect = scroll;
    map->_levelsParent = content;
    // The map gets the function for making buttons and one button already made under the grid's
    // content, both with the same parts.
    map->_levelTemplate = MakeLevelButton;
    map->_levels.emplace_back(MakeLevelButton(content));

    Ref<LevelSelectionPopup> page_(map);
    auto* play = UiBuilder::MakeButton("PlayButton", panel, "stage_level_selection_play_button", {400, 130},
                                       [page_] { if (page_) page_->OnPlayButtonClick(); }, {170, -650});
    UiBuilder::MirrorForRightToLeft({&play->gameObject()});
}

// The stage's task list and a tasks button with its badge on every page.
void BuildTasks(Stage stage, GameObject* canvas, GameObject* holder, const std::vector<GameObject*>& panels) {
    // Order 20 puts the list above the pages, which use 11 to 13. Its length comes from the number
    // of tasks configured for the stage.
    auto list = menuwidgets::MakeListPopup("StageTasksPopup", canvas, 20, "stage_tasks_popup_title",
                                           StageTasksManager::TasksConfig(stage).size());
    auto* manager = holder->AddComponent<StageTasksManager>();
    manager->_popup = list.parts.popup;
    manager->_stageTasksParent = list.content;
    // The leading :: picks the StageTask declared in the global namespace, even if a using
    // directive brings in another of that name.
    manager->_stageTaskTemplate = [](GameObject* parent) { return menuwidgets::MakeProgressRow<::StageTask>(parent, false); };
    Ref<StageTasksManager> self(manager);
    for (auto* panel : panels) {
        auto* button = UiBuilder::MakeButton("TasksButton", panel, "stage_tasks_button", {260, 100},
                                             [self] { if (self) self->OnTasksButtonClick(); }, {330, 650});
        menuwidgets::Paint(button, "ButtonYellow");
        UiBuilder::MirrorForRightToLeft({&button->gameObject()});
        manager->_unclaimedTasksNotifications.emplace_back(menuwidgets::MakeBadge(&button->gameObject(), {110, 35}));
    }
}

} // namespace

void BuildKitchenStageScene(Stage stage) {
    auto* canvas = GameObject::Create("Canvas");
    UiBuilder::Stretch(canvas);
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    // The picture's name is put together from the stage's name, so a stage named Kababi needs a
    // picture called KababiStageBackground.
    auto* background = UiBuilder::MakeImage("Background", canvas, EnumName(stage) + "StageBackground", {0, 0});
    UiBuilder::Stretch(&background->gameObject());
    // The background covers the whole canvas and must not take clicks.
    background->raycastTarget = false;
    auto* managerObject = GameObject::Create("StageSceneManager");
    auto* manager = managerObject->AddComponent<StageSceneManager>();
    manager->_stage = stage;
    auto kitchen = BuildPage(canvas, "KitchenPopup", "stage_kitchen_page_title", 11);
    auto restaurant = BuildPage(canvas, "RestaurantPopup", "stage_restaurant_page_title", 12);
    auto levels = BuildPage(canvas, "LevelSelectionPopup", "stage_level_selection_page_title", 13);
    manager->_kitchenPopup = kitchen.popup;
    manager->_restaurantPopup = restaurant.popup;
    manager->_levelSelectionPopup = levels.popup;
    // The tabs rely on this order. The list can be made only when the three popups exist, which is
    // why tabs are added in a separate pass after the pages.
    const std::vector<std::pair<std::string, Popup*>> pages = {
        {"Kitchen", kitchen.popup}, {"Restaurant", restaurant.popup}, {"Levels", levels.popup}};
    for (auto* page : {&kitchen, &restaurant, &levels}) {
        AddPageTabs(page->panel, page->popup, pages);
    }
    BuildLevelMap(stage, levels.root, levels.panel);
    BuildKitchenPage(stage, kitchen.root, kitchen.panel);
    BuildRestaurantPage(stage, canvas, restaurant.root, restaurant.panel);
    menututorials::AddStagePageTutorials(canvas, kitchen.panel, restaurant.panel);
    // After the scene manager, so that it has selected the stage when the tasks start.
    auto* tasksObject = GameObject::Create("StageTasksManager");
    BuildTasks(stage, canvas, tasksObject, {kitchen.panel, restaurant.panel, levels.panel});
}

