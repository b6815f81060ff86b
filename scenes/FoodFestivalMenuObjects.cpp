/*
 * Builds the food festival's menu in code and connects its widgets to the fields of the festival
 * components that drive them. BuildFoodFestivalMenuObjects adds the manager and the badge, then
 * the refrigerator and help popups, and after them the menu, whose buttons need both. The menu
 * holds the dish list, the make-dish screen and the story's dialogue layer. Dish rows and
 * raw-material cells come from builder functions that make the first item and also serve the
 * factories as prefabs. Button handlers hold a Ref and test it, so a press after the target is
 * gone does nothing.
 */
#include "scenes/FoodFestivalMenuObjects.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AspectFit.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/GridLayoutGroup.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "festival/FoodFestivalBadge.h"
#include "festival/FoodFestivalDialoguesManager.h"
#include "festival/FoodFestivalDish.h"
#include "festival/FoodFestivalDishCanBeMadeTween.h"
#include "festival/FoodFestivalMakeDish.h"
#include "festival/FoodFestivalManager.h"
#include "festival/FoodFestivalMenu.h"
#include "festival/FoodFestivalMenuBackgroundSetter.h"
#include "festival/FoodFestivalRawMaterial.h"
#include "festival/FoodFestivalRefrigerator.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "scenes/MenuWidgets.h"
#include "scenes/TutorialBuilder.h"
#include "scenes/UiBuilder.h"
#include "shell/CurvedMovement.h"
#include "shell/LocalizeHorizontalOrVerticalLayoutGroup.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"
#include "shell/PrefabFactory.h"
#include "shell/Timer.h"

using namespace engine;

namespace {

// Sorting orders within the festival: the event-start popup lies over the menu, and the help and
// refrigerator popups lie over both. Without these steps a popup could open behind the menu it
// belongs to.
constexpr int MenuOrder = 32;
constexpr int StartPopupOrder = 33;
constexpr int SidePopupOrder = 34;
constexpr Vector2 MenuPanelSize{1040, 1800};
constexpr Vector2 DishRowSize{960, 190};
constexpr float DishRowSpacing = 14;
constexpr Vector2 CellSize{220, 250};
constexpr int RefrigeratorColumns = 3;
// Twelve cells in three columns fill four rows. The x formula in BuildRefrigerator centres on
// column 1, so another column count needs that formula changed too.
constexpr int RefrigeratorCells = 12;

// A row of children read from the right in a right-to-left language.
HorizontalLayoutGroup* MakeRow(GameObject* go, float spacing) {
    auto* layout = go->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = spacing;
    // Without forced expansion the children keep their own sizes and gather in the middle, so a
    // row with a single reward stays centred instead of spreading out.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::MiddleCenter;
    go->AddComponent<LocalizeHorizontalOrVerticalLayoutGroup>()->SetMirroredForRightToLeft();
    return layout;
}

// Expects a non-null localize, unlike a lookup that tolerates a missing one; the result is null
// when its object has no Text.
Text* TextOf(LocalizeRtlText* localize) { return localize->gameObject().GetComponent<Text>(); }

// Adds a popup's back button at height y and records it in _backButton, so that the popup knows
// its own button. The handler outlives this call, which is why it holds the popup by Ref and not
// through parts.
Button* MakeCloseButton(const UiBuilder::PopupParts& parts, float y) {
    Ref<Popup> popup(parts.popup);
    auto* back = UiBuilder::MakeButton("Back", parts.panel, "dialog_popup_back_button", {300, 120},
                                       [popup] { if (popup) popup->DisablePopup(); }, {0, y});
    parts.popup->_backButton = back;
    return back;
}

// One raw-material cell: the picture over its held/needed amount.
FoodFestivalRawMaterial* MakeRawMaterialCell(GameObject* parent, Vector2 position = {}) {
    // Serves two places: the refrigerator passes a position, while the make-dish row leaves the
    // default because its layout group places the cell. The cell component sits on the background
    // object itself, so hiding _object hides the picture and the amount with it.
    auto* background = UiBuilder::MakeImage("RawMaterial", parent, "FoodFestivalMenuCell", CellSize, position);
    background->raycastTarget = false;
    GameObject* go = &background->gameObject();
    auto* cell = go->AddComponent<FoodFestivalRawMaterial>();
    cell->_object = go;
    auto* picture = UiBuilder::MakeImage("Picture", go, "", {150, 150}, {0, 25});
    picture->raycastTarget = false;
    // The sprite is set later and may have any shape; this keeps it from being stretched to the
    // square.
    picture->preserveAspect = true;
    cell->_imageObject = &picture->gameObject();
    cell->_imageRectTransform = picture->rectTransform();
    cell->_image = picture;
    auto* amount = UiBuilder::MakeImage("Amount", go, "FoodFestivalMenuAmount", {170, 56}, {0, -90});
    amount->raycastTarget = false;
    cell->_amountObject = &amount->gameObject();
    cell->_amountBackgroundImage = amount;
    auto* text = menuwidgets::MakeNumber("Text", &amount->gameObject(), {170, 56}, {0, 0}, 36);
    UiBuilder::LightOutlined(text);
    cell->_amountText = text;
    // Starts hidden, so a cell that has not been filled does not show up as an empty frame.
    go->SetActive(false);
    return cell;
}

// One dish row: the picture, the name, the reward (or the made mark) and the glow of a
// dish that can be made; the whole row is its button.
FoodFestivalDish* MakeDishRow(GameObject* parent) {
    auto* background = UiBuilder::MakeImage("Dish", parent, "FoodFestivalMenuDishRow", DishRowSize);
    GameObject* go = &background->gameObject();
    auto* row = go->AddComponent<FoodFestivalDish>();
    row->_object = go;
    row->_rectTransform = background->rectTransform();
    row->_bgImage = background;
    auto* button = go->AddComponent<Button>();
    // The button sits on the row's own background, so a tap anywhere on the row counts. The glow,
    // the picture and the made mark turn raycastTarget off to let taps through to it.
    button->targetGraphic = background;
    Ref<FoodFestivalDish> self(row);
    button->onClick.AddPersistentListener([self] { if (self) self->OnDishClick(); });

    // Created before the picture and the name, so it is drawn behind them although it covers the
    // full row.
    auto* glow = UiBuilder::MakeImage("CanBeMade", go, "FoodFestivalMenuDishGlow", DishRowSize);
    glow->raycastTarget = false;
    glow->gameObject().AddComponent<FoodFestivalDishCanBeMadeTween>()->_image = glow;
    row->_canBeMadeUI = &glow->gameObject();
    row->_canBeMadeRectTransform = glow->rectTransform();

    auto* picture = UiBuilder::MakeImage("Picture", go, "", {160, 160}, {-370, 0});
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    row->_image = picture;
    auto* name = menuwidgets::MakeNumber("Name", go, {420, 90}, {-80, 0}, 42);
    row->_nameText = name;

    auto* rewards = UiBuilder::MakeObject("Rewards", go, {300, 70}, {300, 0});
    row->_layoutGroup = MakeRow(rewards, 10);
    row->_rewardsObject = rewards;
    // MakeRewardGroup hands back the amount's text through a Text pointer, so these locals receive
    // it before it is stored in the row's fields.
    Text* coin = nullptr;
    Text* gem = nullptr;
    row->_coinRewardObject = menuwidgets::MakeRewardGroup("CoinReward", rewards, "CoinIcon", {}, &coin);
    row->_gemRewardObject = menuwidgets::MakeRewardGroup("GemReward", rewards, "GemIcon", {}, &gem);
    row->_coinRewardAmountText = coin;
    row->_gemRewardAmountText = gem;

    // Shares the reward's place: the mark spans x 310 to 430 and the reward area 150 to 450. The
    // two are therefore alternatives, and the mark starts hidden.
    auto* made = UiBuilder::MakeImage("Made", go, "FoodFestivalMenuMadeMark", {120, 120}, {370, 0});
    made->raycastTarget = false;
    row->_isMadeUI = &made->gameObject();
    made->gameObject().SetActive(false);
    // The off-centre parts change sides in a right-to-left language, so the picture at x -370
    // belongs at 370 there. The glow is centred and as wide as the row, so it needs no mirroring.
    UiBuilder::MirrorForRightToLeft({&picture->gameObject(), &name->gameObject(), rewards, &made->gameObject()});
    go->SetActive(false);
    return row;
}

// The make-dish screen: the dish's raw materials in a row, the pot they fly into and the
// make button.
FoodFestivalMakeDish* BuildMakeDish(GameObject* content) {
    // The area's centre is 430 below that of the content, and everything in it is placed relative
    // to this point, the click blocker at the end included.
    auto* area = UiBuilder::MakeObject("MakeDish", content, {1000, 640}, {0, -430});
    auto* makeDish = area->AddComponent<FoodFestivalMakeDish>();
    makeDish->_object = area;

    // Over the hint that asks for a dish.
    UiBuilder::MakeImage("Panel", area, "FoodFestivalMenuMakeDishPanel", {1000, 640})->raycastTarget = false;
    auto* cells = UiBuilder::MakeObject("RequiredRawMaterials", area, {1000, 260}, {0, 175});
    auto* cellsLayout = MakeRow(cells, 12);
    // One cell exists from the start, and the factory makes further ones under the same parent
    // with the same function, so they all look alike.
    makeDish->_requiredRawMaterials.push_back(MakeRawMaterialCell(cells));
    auto* factory = area->AddComponent<PrefabFactory>();
    factory->_objectsParent = cells;
    factory->_layoutGroup = cellsLayout;
    factory->_prefab = [](GameObject* parent) { return &MakeRawMaterialCell(parent)->gameObject(); };
    makeDish->_requiredRawMaterialsPrefabFactory = factory;

    auto* pot = UiBuilder::MakeImage("Pot", area, "FoodFestivalMenuPot", {230, 200}, {0, -60});
    pot->raycastTarget = false;
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "FoodFestivalPot";
    controller->states.push_back({"Idle", 1, true, "", {}});
    // The name comes from FoodFestivalMakeDish, so the class and the controller share one string
    // and a renamed state cannot leave them apart.
    controller->states.push_back({FoodFestivalMakeDish::RawMaterialAddedToPotState, 0.25f, false, "Idle", {}});
    auto* animator = pot->gameObject().AddComponent<Animator>();
    animator->SetController(controller);
    makeDish->_potAnimationObject = &pot->gameObject();
    makeDish->_potAnimator = animator;
    // The particles sit on the pot's own object, so they are hidden along with it and can show
    // only while the pot is active.
    makeDish->_makeDishParticle = pot->gameObject().AddComponent<ParticleSystem>();
    pot->gameObject().SetActive(false);

    // Flights from the raw materials' row over either side into the pot.
    auto* flights = area->AddComponent<CurvedMovement>();
    flights->_tweeningTime = 0.6f;
    // Waypoints are empty children of the area, so they move with it. The paths bend out to x -260
    // or 260 and both end at {0, -40}, which is inside the pot: its picture spans y -160 to 40.
    auto waypoint = [area](const std::string& name, Vector2 at) {
        return Ref<GameObject>(UiBuilder::MakeObject(name, area, {1, 1}, at));
    };
    flights->_waypointsLeft = {waypoint("WaypointLeft", {-260, 80}), waypoint("WaypointPotLeft", {0, -40})};
    flights->_waypointsRight = {waypoint("WaypointRight", {260, 80}), waypoint("WaypointPotRight", {0, -40})};
    makeDish->_curvedMovement = flights;

    Ref<FoodFestivalMakeDish> self(makeDish);
    auto* button = UiBuilder::MakeButton("MakeDishButton", area, "", {520, 120},
                                         [self] { if (self) self->OnMakeDishButtonClick(); }, {0, -230});
    menuwidgets::Paint(button, "ButtonGreen");
    // The label is looked up by name among the button's children. If it is not found, the localize
    // field below becomes null instead of the build failing here.
    auto* label = button->gameObject().FindChild("Label");
    auto* buttonLayout = button->gameObject().AddComponent<HorizontalLayoutGroup>();
    buttonLayout->childAlignment = TextAnchor::MiddleCenter;
    buttonLayout->childForceExpandWidth = false;
    buttonLayout->childForceExpandHeight = false;
    makeDish->_makeDishButton = button;
    makeDish->_makeDishButtonObject = &button->gameObject();
    makeDish->_makeDishButtonTextLocalize = label ? label->GetComponent<LocalizeRtlText>() : nullptr;
    makeDish->_makeDishButtonLayoutGroup = buttonLayout;

    // Over the whole menu while the raw materials fly.
    auto* blocker = UiBuilder::MakeImage("ClickBlocker", area, "", {1080, 1920}, {0, 430});
    blocker->color = {0, 0, 0, 0};
    makeDish->_clickBlocker = &blocker->gameObject();
    // Has to start inactive, or this unseen image would swallow the taps on the menu as soon as
    // the area opens.
    blocker->gameObject().SetActive(false);
    area->SetActive(false);
    return makeDish;
}

// The story's layer over the menu: the three characters, the line being told and a
// full-screen catcher of taps.
FoodFestivalDialoguesManager* BuildDialogues(GameObject* root, CanvasGroup* menuGroup) {
    // The layer hangs on the popup's root and not on the content, so fading the menu's group
    // leaves the story visible. The manager gets both groups and can fade one against the other.
    auto* layer = UiBuilder::MakeObject("FoodFestivalDialogues", root, {1080, 1920});
    UiBuilder::Stretch(layer);
    auto* group = layer->AddComponent<CanvasGroup>();
    // Transparent as well as inactive, so activating the layer shows nothing until its alpha is
    // raised.
    group->alpha = 0;
    auto* manager = layer->AddComponent<FoodFestivalDialoguesManager>();
    manager->_object = layer;
    manager->_dialogueCanvasGroup = group;
    manager->_menuCanvasGroup = menuGroup;
    auto* shade = UiBuilder::MakeImage("Shade", layer, "Overlay", {1080, 1920});
    UiBuilder::Stretch(&shade->gameObject());
    shade->color = {0.1f, 0.05f, 0.0f, 0.55f};
    // The shade doubles as the catcher of taps and has to remain a raycast target. The characters
    // and the speech box give theirs up, so that a tap on them still reaches OnScreenClick.
    auto* catcher = shade->gameObject().AddComponent<Button>();
    catcher->targetGraphic = shade;
    Ref<FoodFestivalDialoguesManager> self(manager);
    catcher->onClick.AddPersistentListener([self] { if (self) self->OnScreenClick(); });

    auto character = [layer](const std::string& name, const std::string& sprite, Vector2 position) {
        auto* image = UiBuilder::MakeImage(name, layer, sprite, {460, 560}, position);
        image->raycastTarget = false;
        image->preserveAspect = true;
        image->gameObject().SetActive(false);
        return image;
    };
    auto* ravoda = character("Ravoda", "FoodFestivalMenuRavoda", {-270, -180});
    auto* reror = character("Reror", "FoodFestivalMenuReror", {270, -180});
    // Reror and Vedod share one place opposite Ravoda and would overlap if both were active.
    auto* vedod = character("Vedod", "FoodFestivalMenuVedod", {270, -180});
    manager->_ravodaObject = &ravoda->gameObject();
    manager->_rerorObject = &reror->gameObject();
    manager->_vedodObject = &vedod->gameObject();
    manager->_ravodaImage = ravoda;
    manager->_rerorImage = reror;
    manager->_vedodImage = vedod;
    UiBuilder::MirrorForRightToLeft({&ravoda->gameObject(), &reror->gameObject(), &vedod->gameObject()});

    auto* speech = UiBuilder::MakeImage("Speech", layer, "FoodFestivalMenuSpeech", {980, 380}, {0, -640});
    speech->raycastTarget = false;
    auto* line = menuwidgets::MakeNumber("Line", &speech->gameObject(), {900, 300}, {0, 10}, 44);
    manager->_dialogueText = line;
    auto* hint = UiBuilder::MakeLocalizedText("TapHint", &speech->gameObject(), "food_festival_dialogue_tap",
                                              {900, 60}, {0, -120}, 34);
    TextOf(hint)->color = {0.3f, 0.2f, 0.12f, 1};  // inside the box's edge, dark enough to read
    layer->SetActive(false);
    return manager;
}

// The refrigerator must be complete, with its _popup set, before this call, because _popup is read
// here for the back button. A null refrigerator would fail at that point.
FoodFestivalMenu* BuildMenu(GameObject* canvas, Popup* helpPopup, FoodFestivalRefrigerator* refrigerator) {
    auto parts = UiBuilder::MakePopup("FoodFestivalMenu", canvas, MenuOrder, MenuPanelSize);
    // On the root that opens: each opening starts the list at its first dish.
    auto* menu = parts.root->AddComponent<FoodFestivalMenu>();
    menu->_popup = parts.popup;
    menu->_helpPopup = helpPopup;

    auto* backdrop = UiBuilder::MakeObject("Background", parts.panel, MenuPanelSize);
    auto* backdropImage = UiBuilder::MakeImage("Picture", backdrop, "", MenuPanelSize);
    backdropImage->raycastTarget = false;
    // Faint, at 0.35 alpha, so that the texts and rows over it stay readable.
    backdropImage->color = {1, 1, 1, 0.35f};
    auto* setter = backdropImage->gameObject().AddComponent<FoodFestivalMenuBackgroundSetter>();
    setter->_image = backdropImage;
    setter->_aspectRatioFitter = backdropImage->gameObject().AddComponent<AspectFit>();
    setter->_tarvashiBGSprite = "FoodFestivalMenuBackgroundTarvashi";
    setter->_kababiBGSprite = "FoodFestivalMenuBackgroundKababi";
    setter->_pastryBGSprite = "FoodFestivalMenuBackgroundPastry";
    setter->_pizzaBGSprite = "FoodFestivalMenuBackgroundPizza";
    // About 0.578, from 1040 / 1800. The setter has this one ratio for its four pictures, so a new
    // background should have the panel's proportions.
    setter->_spriteAspectRatio = MenuPanelSize.x / MenuPanelSize.y;
    menu->_menuBG = backdrop;

    // What the story fades out while it plays.
    auto* content = UiBuilder::MakeObject("Content", parts.panel, MenuPanelSize);
    auto* contentGroup = content->AddComponent<CanvasGroup>();

    UiBuilder::MakeLocalizedText("Title", content, "food_festival_menu_title", {900, 90}, {0, 830}, 60);
    auto* timerObject = UiBuilder::MakeObject("Timer", content, {500, 60}, {0, 760});
    auto* timer = timerObject->AddComponent<Timer>();
    timer->_timerObject = timerObject;
    timer->_remainingTimeLocalize = UiBuilder::MakeLocalizedText("Text", timerObject, "", {500, 60}, {0, 0}, 38);
    menu->_timer = timer;
    menu->_highscoreTextLocalize =
        UiBuilder::MakeLocalizedText("Highscore", content, FoodFestivalMenu::HighscoreKey, {900, 60}, {0, 695}, 38);

    // How many dishes are made, and what making all of them gives.
    auto* progress = UiBuilder::MakeObject("MadeDishes", content, {980, 90}, {0, 610});
    auto* bar = UiBuilder::MakeImage("Bar", progress, "BarBackground", {460, 56}, {-220, 0});
    bar->raycastTarget = false;
    auto* fill = UiBuilder::MakeImage("Fill", &bar->gameObject(), "ProgressBarFill", {460, 56});
    // A filled image draws just a fraction of its sprite, so progress shows without resizing
    // anything. FillFromReadingSide below sets the side from which it grows.
    fill->type = Image::Type::Filled;
    fill->raycastTarget = false;
    menu->_madeDishesBarFillImage = fill;
    // Made after the fill, so the number is drawn over it however full the bar is.
    menu->_madeDishesProgressText = menuwidgets::MakeNumber("Amount", &bar->gameObject(), {460, 56}, {0, 0}, 34);
    UiBuilder::LightOutlined(menu->_madeDishesProgressText.get());
    UiBuilder::FillFromReadingSide(fill);
    auto* allDishesLabel = UiBuilder::MakeLocalizedText("AllDishesReward", progress, "food_festival_all_dishes_reward",
                                                        {180, 80}, {80, 0}, 28);
    auto* rewards = UiBuilder::MakeObject("Rewards", progress, {330, 70}, {330, 0});
    menu->_rewardsLayoutGroup = MakeRow(rewards, 8);
    Text* coin = nullptr;
    Text* gem = nullptr;
    menu->_coinRewardObject = menuwidgets::MakeRewardGroup("CoinReward", rewards, "CoinIcon", {}, &coin);
    menu->_gemRewardObject = menuwidgets::MakeRewardGroup("GemReward", rewards, "GemIcon", {}, &gem);
    menu->_coinRewardText = coin;
    menu->_gemRewardText = gem;
    UiBuilder::MirrorForRightToLeft({&bar->gameObject(), &allDishesLabel->gameObject(), rewards});

    // The dishes, one row each, grown from the first.
    const Vector2 listSize{1000, 600};
    // Height for five rows: 5 * (190 + 14) + 14 = 1034, which leaves a gap of 14 above, between
    // and below them. The visible part is 600 high, so nearly three rows show at once. With more
    // than five dishes the content would need to be taller.
    auto [scroll, rows] = UiBuilder::MakeScrollView("Dishes", content, listSize, {0, 255}, "Rows",
                                                    5 * (DishRowSize.y + DishRowSpacing) + DishRowSpacing);
    auto* rowsLayout = rows->AddComponent<VerticalLayoutGroup>();
    rowsLayout->spacing = DishRowSpacing;
    rowsLayout->childForceExpandWidth = false;
    rowsLayout->childForceExpandHeight = false;
    rowsLayout->childAlignment = TextAnchor::UpperCenter;
    // The gap above the first row, already counted in the content's height. The padding takes
    // whole units, hence the cast.
    rowsLayout->padding.top = static_cast<int>(DishRowSpacing);
    menu->_dishesScrollView = scroll;
    menu->_dishes.push_back(MakeDishRow(rows));
    auto* dishFactory = parts.holder->AddComponent<PrefabFactory>();
    dishFactory->_objectsParent = rows;
    dishFactory->_layoutGroup = rowsLayout;
    // Captures nothing and takes its parent from the factory, so it stays usable after this
    // function has returned. The object it gives back carries the FoodFestivalDish component.
    dishFactory->_prefab = [](GameObject* parent) { return &MakeDishRow(parent)->gameObject(); };
    menu->_dishesPrefabFactory = dishFactory;


    // The lower row: back, the refrigerator with its count of new raw materials, help, play.
    Ref<Popup> popup(parts.popup);
    Ref<Popup> help(helpPopup);
    Ref<FoodFestivalRefrigerator> fridge(refrigerator);
    Ref<Popup> fridgePopup(refrigerator->_popup);
    auto* back = UiBuilder::MakeButton("Back", content, "dialog_popup_back_button", {230, 120}, [popup, help, fridgePopup] {
        // The menu's own popups close with it.
        for (const Ref<Popup>& side : {help, fridgePopup}) {
            // Help and refrigerator are popups of their own above the menu, so they would stay on
            // screen if the menu alone were closed. The check leaves out one that is not open.
            if (side && side->IsActive()) side->DisablePopup();
        }
        if (popup) popup->DisablePopup();
    }, {-375, -820});
    parts.popup->_backButton = back;
    menu->_backButton = back;
    // Goes through the refrigerator and not straight to its popup, as the help button does, so
    // that the refrigerator's own code runs on the press.
    auto* fridgeButton = UiBuilder::MakeButton("RefrigeratorButton", content, "", {170, 140}, [fridge] {
        if (fridge) fridge->OnFoodFestivalMenuRefrigeratorButtonClick();
    }, {-140, -820});
    menuwidgets::Paint(fridgeButton, "FoodFestivalMenuFridge");
    // The button is 170 by 140, so {65, 55} puts the badge close to its upper right corner.
    menu->_refrigeratorButtonNotification = menuwidgets::MakeBadge(&fridgeButton->gameObject(), {65, 55});
    auto* helpButton = UiBuilder::MakeButton("HelpButton", content, "", {120, 120}, [help] {
        if (help) help->EnablePopup();
    }, {40, -820});
    menuwidgets::Paint(helpButton, "FoodFestivalMenuHelp");
    Ref<FoodFestivalMenu> self(menu);
    auto* play = UiBuilder::MakeButton("PlayButton", content, "food_festival_play_button", {300, 130},
                                       [self] { if (self) self->OnPlayButtonClick(); }, {320, -820});
    menuwidgets::Paint(play, "ButtonGreen");
    // Reverses the whole row: back at x -375 and play at 320 change sides, and the two buttons
    // between them follow.
    UiBuilder::MirrorForRightToLeft({&back->gameObject(), &fridgeButton->gameObject(), &helpButton->gameObject(),
                                     &play->gameObject()});

    // Last, so that its click blocker lies over every control of the menu.
    auto* pick = UiBuilder::MakeLocalizedText("PickDish", content, "food_festival_pick_dish", {900, 80}, {0, -300}, 38);
    UiBuilder::LightOutlined(pick);  // over the dishes' pictures, whatever their colours
    // The hint has to be made before the area. The area covers y -750 to -110 and the hint lies at
    // -300, so the area's panel hides it while a dish is open.
    menu->_makeDishArea = BuildMakeDish(content);

    menu->_dialoguesManager = BuildDialogues(parts.root, contentGroup);
    return menu;
}

FoodFestivalRefrigerator* BuildRefrigerator(GameObject* canvas) {
    auto parts = UiBuilder::MakePopup("FoodFestivalRefrigerator", canvas, SidePopupOrder, {960, 1400});
    auto* refrigerator = parts.holder->AddComponent<FoodFestivalRefrigerator>();
    refrigerator->_popup = parts.popup;
    UiBuilder::MakeImage("Icon", parts.panel, "FoodFestivalMenuFridge", {130, 130}, {-330, 600})->raycastTarget = false;
    UiBuilder::MakeLocalizedText("Title", parts.panel, "food_festival_refrigerator_title", {700, 90}, {40, 600}, 56);
    auto* cells = UiBuilder::MakeObject("Cells", parts.panel, {900, 1080}, {0, -10});
    // Rounds up, so that a last row that is not full still counts: (12 + 3 - 1) / 3 = 4.
    const int rows = (RefrigeratorCells + RefrigeratorColumns - 1) / RefrigeratorColumns;
    for (int i = 0; i < RefrigeratorCells; ++i) {
        const int column = i % RefrigeratorColumns;
        const int row = i / RefrigeratorColumns;
        // Columns fall at x -270, 0 and 270, and rows at y 405, 135, -135 and -405, so the grid is
        // centred in its parent. The row is subtracted because y grows upwards and row 0 belongs
        // at the top.
        const Vector2 at{(static_cast<float>(column) - 1) * (CellSize.x + 50),
                         (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * (CellSize.y + 20)};
        auto* cell = MakeRawMaterialCell(cells, at);
        // Mirrored cell by cell, so that in a right-to-left language the first one moves to the
        // right end of its row.
        UiBuilder::MirrorForRightToLeft({&cell->gameObject()});
        // The cells are all made here and, unlike the make-dish row, have no factory to add more.
        // RefrigeratorCells has to grow if more than twelve materials are to show.
        refrigerator->_rawMaterials.emplace_back(cell);
    }
    // The lowest cells end at y -540 and the button, 120 high, begins at -550, so there is little
    // room to move either.
    MakeCloseButton(parts, -610);
    return refrigerator;
}

// Has no component of its own beyond the popup. The menu receives it, opens it from the help
// button and closes it along with itself from the back button.
Popup* BuildHelpPopup(GameObject* canvas) {
    auto parts = UiBuilder::MakePopup("FoodFestivalHelpPopup", canvas, SidePopupOrder, {900, 1000});
    UiBuilder::MakeImage("Icon", parts.panel, "FoodFestivalMenuHelp", {150, 150}, {0, 360})->raycastTarget = false;
    UiBuilder::MakeLocalizedText("Title", parts.panel, "food_festival_help_title", {820, 90}, {0, 230}, 56);
    UiBuilder::MakeLocalizedText("Description", parts.panel, "food_festival_help_description", {800, 420}, {0, -30}, 38);
    MakeCloseButton(parts, -390);
    return parts.popup;
}

// Laid out like the help popup but one order lower, so help or the refrigerator can still open
// above it. The manager is given the result and not the menu.
Popup* BuildEventStartPopup(GameObject* canvas) {
    auto parts = UiBuilder::MakePopup("FoodFestivalEventStartPopup", canvas, StartPopupOrder, {900, 1000});
    UiBuilder::MakeImage("Badge", parts.panel, "FoodFestivalMenuBadge", {300, 300}, {0, 270})->raycastTarget = false;
    UiBuilder::MakeLocalizedText("Title", parts.panel, "food_festival_event_start_title", {820, 90}, {0, 60}, 58);
    UiBuilder::MakeLocalizedText("Description", parts.panel, "food_festival_event_start_description", {800, 260},
                                 {0, -130}, 38);
    MakeCloseButton(parts, -390);
    return parts.popup;
}

} // namespace

void BuildFoodFestivalMenuObjects(GameObject* canvas, GameObject* managers, Vector2 badgePosition) {
    auto* manager = managers->AddComponent<FoodFestivalManager>();

    // The component sits on this holder and the visible button is a child of it. Hiding the badge
    // therefore leaves the component active and able to show it again.
    auto* badgeHolder = UiBuilder::MakeObject("FoodFestivalBadge", canvas, {140, 140}, badgePosition);
    auto* badge = badgeHolder->AddComponent<FoodFestivalBadge>();
    Ref<FoodFestivalBadge> badgeRef(badge);
    auto* button = UiBuilder::MakeButton("Badge", badgeHolder, "", {140, 140},
                                         [badgeRef] { if (badgeRef) badgeRef->OnBadgeClick(); });
    menuwidgets::Paint(button, "FoodFestivalMenuBadge");
    badge->_badgeObject = &button->gameObject();
    // The button's rect, not the holder's, so the holder keeps badgePosition whatever is done to
    // this one.
    badge->_animatedRect = button->gameObject().GetComponent<RectTransform>();
    badge->_image = button->gameObject().GetComponent<Image>();
    button->gameObject().SetActive(false);
    manager->_foodFestivalBadge = badge;

    auto* refrigerator = BuildRefrigerator(canvas);
    Popup* help = BuildHelpPopup(canvas);
    manager->_foodFestivalMenu = BuildMenu(canvas, help, refrigerator);
    manager->_eventStartPopup = BuildEventStartPopup(canvas);
}

void AddFoodFestivalIntroTutorial(const tutorialbuilder::Layer& layer) {
    // The id comes from the menu's class, so the menu and the tutorial use one and the same value.
    Tutorial* intro = tutorialbuilder::MakeTutorial(layer.list, FoodFestivalMenu::IntroTutorialID, 0);
    tutorialbuilder::AddTapStep(intro);
    tutorialbuilder::AddTapStep(intro);
    // Joins the manager's list after both tap steps are in, so the manager receives a complete
    // tutorial.
    layer.manager->_tutorials.emplace_back(intro);
}
