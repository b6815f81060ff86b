/*
 * Builds the object trees of a stage's two pages, one for kitchen items and one for restaurant
 * items, and wires them to the components that run them. Both builders read the same upgrades
 * config of the stage and make one cell per configured item. Each cell gets a pointer to its
 * page's manager and is appended to that manager's list, so a press can travel from cell to
 * manager and the manager can reach its cells. Prices, texts and states are left for those
 * components to fill in; what is fixed here is layout, names, pictures and references. If the
 * config can't be read, the pages are still built, but without cells.
 */
#include "scenes/StagePages.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Models/EnumNames.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/GridLayoutGroup.h"
#include "engine/RectMask2D.h"
#include "engine/ScrollRect.h"
#include "menu/KitchenItem.h"
#include "menu/KitchenItemStat.h"
#include "menu/KitchenPopupManager.h"
#include "menu/RestaurantItem.h"
#include "menu/RestaurantItemInfoPopup.h"
#include "menu/RestaurantItemsManager.h"
#include "shell/LocalizeGridLayoutGroup.h"
#include "shell/Timer.h"
#include "menu/StageSceneManager.h"
#include "scenes/MenuWidgets.h"
#include "scenes/UiBuilder.h"
#include "shell/LocalizeHorizontalOrVerticalLayoutGroup.h"
#include "shell/LocalizeScrollStart.h"
#include "state/Configs/UpgradesConfig.h"
#include "state/GameplayConfigsManager.h"

using namespace engine;
namespace M = Pelmora::Models;

namespace {

// Shared by the cell's own objects, the grid and the height of the scrolled content. A change here
// moves all three together, but the offsets of the children inside the cell are plain numbers and
// stay put.
constexpr Vector2 CellSize{210, 240};
// The number of bullets each kitchen cell gets, whatever its item's level count. More than five
// would run past the right edge of the cell at the present spacing: a sixth would be centred at x
// 90 and reach 102 of the 105 available, a seventh would cross it.
constexpr size_t MaxBullets = 5;

// Reads the upgrades file of a stage, whose folder and file name both start with the stage's enum
// name. A failed read comes back as nullopt, so callers must test the result before using it. Only
// exceptions derived from std::exception are turned into nullopt; others pass through.
std::optional<M::UpgradesConfig> ReadUpgrades(M::Stage stage) {
    const std::string name = M::EnumName(stage);
    try {
        return GameplayConfigsManager::ReadFile<M::UpgradesConfig>({name, name + StageSceneManager::UpgradesFileSuffix});
    } catch (const std::exception&) {
        return std::nullopt;  // logged by the reader
    }
}

// An item's picture at each level, `first` to `first + levels - 1`: its own picture with a row
// of stars, one lit per upgrade. An item with a single level keeps its plain picture.
std::vector<std::string> LevelPictures(const std::string& name, size_t levels, size_t first) {
    // The plain name is used only when counting starts at 0. With `first` 1, a single level still
    // gives "NameLevel1". This branch also covers zero levels, so a call with `first` 0 never
    // returns an empty list, which MakeKitchenCell relies on when it takes front().
    if (levels < 2 && first == 0) return {name};
    std::vector<std::string> pictures;
    // For example, three levels from 0 give Level0, Level1 and Level2, while three levels from 1
    // give Level1, Level2 and Level3. With zero levels and `first` 1 the result is empty.
    for (size_t level = first; level < first + levels; ++level) {
        pictures.push_back(name + "Level" + std::to_string(level));
    }
    return pictures;
}

// A bullet's animator: while its upgrade runs, it swells and fades to and fro.
std::shared_ptr<const AnimatorController> RunningBulletAnimation() {
    using Property = AnimatorController::Track::Property;
    // Both tracks end at 0.9 on the value they had at 0, so the swing can repeat without a jump.
    // The clip and the controller's last field take the state name from the same constant; they
    // have to stay equal.
    return std::make_shared<const AnimatorController>(AnimatorController{
        "RestaurantItemBullet",
        {{RestaurantItem::BulletUpgradingState, 0.9f, true, "", {},
          {{"", Property::Scale, {{0, 1}, {0.45f, 1.4f}, {0.9f, 1}}},
           {"", Property::Alpha, {{0, 1}, {0.45f, 0.55f}, {0.9f, 1}}}}}},
        {},
        RestaurantItem::BulletUpgradingState});
}

// Makes a green bullet that can pulse, used by the restaurant cells and by their info popup. Each
// call builds a controller of its own.
Image* MakeBullet(const std::string& name, GameObject* parent, Vector2 size, Vector2 at) {
    auto* bullet = UiBuilder::MakeImage(name, parent, "BulletGreen", size, at);
    bullet->raycastTarget = false;
    auto* animator = bullet->gameObject().AddComponent<Animator>();
    animator->SetController(RunningBulletAnimation());
    // Switched off at first so that a bullet rests at its normal size and opacity until its
    // animator is enabled.
    animator->SetEnabled(false);
    return bullet;
}

// Builds one kitchen cell with all its states at once: locked and unlocked parts, selection
// frames, bullets and the "new" tag. The KitchenItem keeps references to the parts it has to
// switch. The caller must still set _kitchenPopupManager and add the cell to the manager's list.
KitchenItem* MakeKitchenCell(GameObject* parent, const std::string& name, size_t levels) {
    auto* background = UiBuilder::MakeImage(name, parent, "KitchenCellBackground", CellSize);
    auto* cell = background->gameObject().AddComponent<KitchenItem>();
    GameObject* go = &background->gameObject();
    cell->_itemName = name;
    // Indexed from level 0, so the sprite at index i is the picture after i upgrades, when the
    // item has several levels.
    cell->_itemSprites = LevelPictures(name, levels, 0);
    // The click handler holds a Ref and tests it before use, rather than holding the raw pointer,
    // so a press does nothing once the Ref has no target.
    Ref<KitchenItem> self(cell);
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = background;
    button->onClick.AddPersistentListener([self] { if (self) self->OnItemClick(); });

    // Locked and unlocked parts lie on top of each other, each with its own selection frame. The
    // picture and the name belong to the cell itself and so are shared by both states.
    auto* unlocked = UiBuilder::MakeObject("Unlocked", go, CellSize);
    auto* unlockedSelected = UiBuilder::MakeImage("Selected", unlocked, "CellSelectedFrame", CellSize);
    unlockedSelected->raycastTarget = false;
    auto* locked = UiBuilder::MakeObject("Locked", go, CellSize);
    auto* lockedSelected = UiBuilder::MakeImage("Selected", locked, "CellSelectedFrame", CellSize);
    lockedSelected->raycastTarget = false;
    auto* picture = UiBuilder::MakeImage("Picture", go, cell->_itemSprites.front(), {140, 140}, {0, 25});
    picture->raycastTarget = false;
    cell->_itemImage = picture;
    auto* lockIcon = UiBuilder::MakeImage("LockIcon", locked, "LockIcon", {70, 70}, {60, 70});
    lockIcon->raycastTarget = false;
    cell->_itemNameLocalize = UiBuilder::MakeLocalizedText("Name", go, "", {200, 40}, {0, -70}, 28);
    for (size_t i = 0; i < MaxBullets; ++i) {
        // Five bullets 30 apart are centred on the cell: x runs -60, -30, 0, 30, 60.
        const Vector2 at{-60.0f + 30.0f * static_cast<float>(i), -102};
        auto* bullet = UiBuilder::MakeImage("Bullet" + std::to_string(i), unlocked, "BulletGray", {24, 24}, at);
        auto* green = UiBuilder::MakeImage("Green", &bullet->gameObject(), "BulletGreen", {24, 24});
        bullet->raycastTarget = green->raycastTarget = false;
        // The two lists are filled in step: index i is the grey bullet in one and the green one
        // lying on it in the other. As the green one is its child, hiding the grey bullet hides
        // both.
        cell->_upgradesBullets.emplace_back(&bullet->gameObject());
        cell->_upgradesGreenBullets.emplace_back(&green->gameObject());
    }
    // "New" in the player's language on a ribbon, in the corner the card is read from.
    auto* tag = UiBuilder::MakeImage("NewTag", go, "BadgeRed", {96, 46}, {-52, 90});
    tag->raycastTarget = false;
    UiBuilder::LightOutlined(UiBuilder::MakeLocalizedText("Label", &tag->gameObject(), "stage_new_tag", {92, 44}, {0, 0}, 26));
    UiBuilder::MirrorForRightToLeft({&tag->gameObject()});
    cell->_lockedUI = locked;
    cell->_unlockedUI = unlocked;
    cell->_lockedSelectedBG = &lockedSelected->gameObject();
    cell->_unlockedSelectedBG = &unlockedSelected->gameObject();
    cell->_newItemTag = &tag->gameObject();
    // A new cell starts unselected and without its tag. The locked and unlocked parts are not
    // switched here, so both stay active until something chooses between them.
    unlockedSelected->gameObject().SetActive(false);
    lockedSelected->gameObject().SetActive(false);
    tag->gameObject().SetActive(false);
    return cell;
}

// Fixes the sizes shared by the kitchen's stat rows, so that the rows differ only in name, label
// and place.
KitchenItemStat* MakeStat(const std::string& name, GameObject* parent, const std::string& labelKey, Vector2 at) {
    return menuwidgets::MakeStatRow(name, parent, labelKey, at, {{560, 60}, {240, 60}, -160, 32, {100, 60}, 20, 38, {50, 40}, 100, 180});
}

} // namespace

// Adds the manager to the page root but builds what is seen under `panel`: the scrolled grid
// above, the details of the selected item below. The cells are made before the details, and the
// mirroring comes last because it needs the finished objects.
void BuildKitchenPage(M::Stage stage, GameObject* pageRoot, GameObject* panel) {
    auto* manager = pageRoot->AddComponent<KitchenPopupManager>();
    const auto upgrades = ReadUpgrades(stage);
    std::vector<std::pair<std::string, size_t>> names;
    if (upgrades) {
        // Pairs keep the order of the config, equipment before food, and that is the order of the
        // cells in the grid and in the manager's list.
        for (const auto& item : upgrades->KitchenEquipment) names.emplace_back(item.Name, item.Upgrades.size());
        for (const auto& food : upgrades->Food) {
            // A food whose name is already listed gets no second cell. If equipment and food share
            // a name, the cell keeps the level count of the equipment; if two foods do, the first
            // one wins.
            if (std::none_of(names.begin(), names.end(), [&food](const auto& n) { return n.first == food.Name; })) {
                names.emplace_back(food.Name, food.Upgrades.size());
            }
        }
    }

    // The cells: a scroll view over a grid of four a row.
    const Vector2 viewSize{940, 520};
    auto* view = UiBuilder::MakeObject("ItemsView", panel, viewSize, {0, 230});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->viewport = view->GetComponent<RectTransform>();
    // A fully transparent image gives the view a surface over its whole area, so that a drag can
    // also begin in the gaps between cells.
    auto* viewBackground = view->AddComponent<Image>();
    viewBackground->color = {1, 1, 1, 0};
    auto* content = UiBuilder::MakeObject("Items", view, viewSize);
    auto* contentRect = content->GetComponent<RectTransform>();
    // Anchored and pivoted at the top centre, so that extra height grows downwards and the first
    // row stays at the top of the view.
    contentRect->anchorMin = contentRect->anchorMax = {0.5f, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->anchoredPosition = {0, 0};
    // Rounds up to whole rows: 8 items give 2 rows, 9 give 3. The 4 must match constraintCount
    // below.
    const size_t rows = (names.size() + 3) / 4;
    // Each row takes its 240 plus a gap of 14, with one more 14 for the margin. Three rows need 3
    // * 254 + 14 = 776, so the content scrolls; one row needs 268 and is raised to the view's 520.
    // The 14s must match the grid's spacing and top padding.
    contentRect->sizeDelta = {viewSize.x, std::max(viewSize.y, static_cast<float>(rows) * (CellSize.y + 14) + 14)};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = CellSize;
    grid->spacing = {14, 14};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->padding.top = 14;
    // The first item at the upper left in English, at the upper right in Persian.
    content->AddComponent<LocalizeGridLayoutGroup>()->SetMirroredForRightToLeft();
    scroll->content = contentRect;
    manager->_itemsScrollView = scroll;
    for (const auto& [name, levels] : names) {
        KitchenItem* cell = MakeKitchenCell(content, name, levels);
        // Set for every cell, since the cell doesn't look for its manager here; the next line
        // makes the link in the other direction.
        cell->_kitchenPopupManager = manager;
        manager->_kitchenItems.emplace_back(cell);
    }

    // The info panel of the selected item.
    UiBuilder::MakeImage("InfoBackground", panel, "InfoPanel", {940, 560}, {0, -320})->raycastTarget = false;
    auto* image = UiBuilder::MakeImage("ItemImage", panel, "", {220, 220}, {-330, -200});
    image->raycastTarget = false;
    manager->_itemImage = image;
    auto* unlocked = UiBuilder::MakeObject("UnlockedInfo", panel, {940, 560}, {0, -320});
    auto* locked = UiBuilder::MakeObject("LockedInfo", panel, {940, 560}, {0, -320});
    // Both groups cover the same area of the panel, so only one should be active at a time. The
    // item's image lies outside them and serves both.
    manager->_isUnlockedUI = unlocked;
    manager->_isLockedUI = locked;
    GameObject* lockIcon = &UiBuilder::MakeImage("LockIcon", locked, "LockIcon", {110, 110}, {150, 160})->gameObject();
    manager->_unlockRequriedLevelText = UiBuilder::MakeLocalizedText("RequiredLevel", locked, "", {560, 80}, {150, 60}, 40);

    // Prep time and price sit at the same spot, {160, 200}, and would overlap if shown together.
    // Capacity has the row below to itself.
    manager->_prepTimeStat = MakeStat("PrepTime", unlocked, "kitchen_item_prep_time", {160, 200});
    manager->_capacityStat = MakeStat("Capacity", unlocked, "kitchen_item_capacity", {160, 130});
    manager->_priceStat = MakeStat("Price", unlocked, "kitchen_item_price", {160, 200});

    // MakeRewardGroup returns the group's object and hands its number text back through the last
    // argument. The manager needs both: the group to show or hide, the text to fill.
    Text* xpText = nullptr;
    // Under the item's picture, clear of its row of level stars.
    manager->_upgradeXPReward = menuwidgets::MakeRewardGroup("XPReward", unlocked, "XPIcon", {-330, -24}, &xpText);
    manager->_upgradeXPRewardText = xpText;

    // One Ref, copied into the three button handlers below, each of which tests it before calling
    // the manager.
    Ref<KitchenPopupManager> self(manager);
    // Price and button are in one group so that they can be switched together. It has the same
    // size and place as FreeUpgrade further down, and its button the same offset, so the two
    // groups are alternatives.
    auto* price = UiBuilder::MakeObject("UpgradePrice", unlocked, {560, 200}, {160, 10});
    Text* coinText = nullptr;
    Text* gemText = nullptr;
    manager->_upgradeCoinGroup = menuwidgets::MakeRewardGroup("Coin", price, "CoinIcon", {-120, 40}, &coinText);
    auto* plus = UiBuilder::MakeImage("Plus", price, "PlusIcon", {40, 40}, {0, 40});
    // Kept apart from the coin and gem groups because the plus makes sense only when both are part
    // of the price.
    manager->_upgradePlusIcon = &plus->gameObject();
    manager->_upgradeGemGroup = menuwidgets::MakeRewardGroup("Gem", price, "GemIcon", {120, 40}, &gemText);
    manager->_upgradeCoinText = coinText;
    manager->_upgradeGemText = gemText;
    auto* upgrade = UiBuilder::MakeButton("UpgradeButton", price, "kitchen_upgrade_button", {300, 100},
                                          [self] { if (self) self->OnUpgradeButtonClick(); }, {0, -50});
    menuwidgets::Paint(upgrade, "ButtonGreen");
    manager->_upgradePriceGroup = price;

    auto* free = UiBuilder::MakeObject("FreeUpgrade", unlocked, {560, 200}, {160, 10});
    auto* ad = UiBuilder::MakeButton("UpgradeWithAdButton", free, "kitchen_upgrade_with_ad_button", {340, 100},
                                     [self] { if (self) self->OnUpgradeWithAdButtonClick(); }, {0, -50});
    menuwidgets::Paint(ad, "ButtonAd");
    manager->_freeUpgradeGroup = free;

    auto* refill = UiBuilder::MakeObject("Refill", unlocked, {900, 110}, {0, -200});
    manager->_refillFoodCurrentAmountText = UiBuilder::MakeLocalizedText("Amount", refill, "", {360, 80}, {-250, 0}, 36);
    auto* refillButton = UiBuilder::MakeButton("RefillButton", refill, "kitchen_refill_button", {320, 100},
                                               [self] { if (self) self->OnRefillFoodButtonClick(); }, {200, 0});
    menuwidgets::Paint(refillButton, "ButtonYellow");
    UiBuilder::MakeImage("GemIcon", &refillButton->gameObject(), "GemIcon", {50, 50}, {-120, 0})->raycastTarget = false;
    manager->_refillFoodRequiredGem = menuwidgets::MakeNumber("Gems", &refillButton->gameObject(), {80, 50}, {120, 0}, 34);
    manager->_refillButton = &refillButton->gameObject();
    auto* effect = UiBuilder::MakeImage("RefillEffect", refill, "RefillSparkle", {120, 120}, {-420, 0});
    effect->raycastTarget = false;
    manager->_refillEffect = &effect->gameObject();
    manager->_refillGroup = refill;

    // Read from the right in Persian: the picture on the right, the figures beside it.
    UiBuilder::MirrorForRightToLeft({&image->gameObject(), &manager->_prepTimeStat->gameObject(),
                                     &manager->_capacityStat->gameObject(), &manager->_priceStat->gameObject(),
                                     manager->_upgradeXPReward.get(), price, free, lockIcon,
                                     &manager->_unlockRequriedLevelText->gameObject(),
                                     &manager->_refillFoodCurrentAmountText->gameObject(),
                                     &refillButton->gameObject(), &effect->gameObject()});
}

namespace {

// At 880 high, a cell fits the view's 900 with 10 to spare above and below. The width also sets
// the length of the scrolled row.
constexpr Vector2 RestaurantCellSize{440, 880};

// The component sits on the same object it receives as _timerObject, so deactivating that object
// takes both the text and the component with it.
Timer* MakeTimer(GameObject* parent, Vector2 at) {
    auto* object = UiBuilder::MakeObject("Timer", parent, {300, 60}, at);
    auto* timer = object->AddComponent<Timer>();
    timer->_timerObject = object;
    timer->_remainingTimeLocalize = UiBuilder::MakeLocalizedText("Text", object, "", {300, 60}, {0, 0}, 38);
    return timer;
}

// Builds one restaurant cell, with as many level pictures and bullets as the item has upgrades. As
// with the kitchen cells, the caller must set the manager and register the cell.
RestaurantItem* MakeRestaurantCell(GameObject* parent, M::Stage stage, const std::string& name, size_t upgrades) {
    auto* background = UiBuilder::MakeImage(name, parent, "RestaurantCellBackground", RestaurantCellSize);
    auto* cell = background->gameObject().AddComponent<RestaurantItem>();
    GameObject* go = &background->gameObject();
    cell->_itemName = name;
    Ref<RestaurantItem> self(cell);
    cell->_itemNameLocalize = UiBuilder::MakeLocalizedText("Name", go, "", {400, 70}, {0, 380}, 44);
    auto* pictures = UiBuilder::MakeButton("UpgradeUIButton", go, "", {340, 340}, [self] { if (self) self->OnUpgradeUIClick(); }, {0, 160});
    // The button's own face is made transparent rather than removed, leaving the level pictures as
    // what is seen while the whole 340 by 340 area can still be pressed.
    if (auto* face = pictures->gameObject().GetComponent<Image>()) face->color = {1, 1, 1, 0};
    // Level 1 to N: the picture of the level reached (level 0 shows level 1's, faded).
    const std::vector<std::string> levelPictures = upgrades > 0 ? LevelPictures(name, upgrades, 1) : std::vector<std::string>{name};
    // The pictures are stacked in one place and all start active. Index i in _upgradesUI is level
    // i + 1, and the object's name carries that level. An item without upgrades has one plain
    // picture and no bullets, so the two lists can differ in length.
    for (size_t i = 0; i < levelPictures.size(); ++i) {
        auto* picture = UiBuilder::MakeImage("Level" + std::to_string(i + 1), &pictures->gameObject(), levelPictures[i], {300, 300});
        picture->raycastTarget = false;
        cell->_upgradesUI.emplace_back(picture);
    }
    for (size_t i = 0; i < upgrades; ++i) {
        // Centres the row for any count, 50 apart: four bullets land at -75, -25, 25, 75 and a
        // single one at 0. `upgrades - 1` is unsigned, but with zero upgrades the loop body is not
        // reached.
        const float x = (static_cast<float>(i) - static_cast<float>(upgrades - 1) / 2) * 50;
        cell->_upgradesBullets.emplace_back(MakeBullet("Bullet" + std::to_string(i), go, {36, 36}, {x, -40}));
    }
    // What the item is for, under its bullets; it grows while the item's panel is open.
    auto* description = UiBuilder::MakeObject("Description", go, {380, 40}, {0, -96});
    cell->_descriptionRectTransform = description->GetComponent<RectTransform>();
    // The key is put together from the stage's enum name and the item's name in the config, so an
    // item "Chair" needs a key ending in "_Chair_description". Renaming an item in the config
    // therefore calls for a new text key too.
    UiBuilder::MakeLocalizedText("Text", description,
                                 "restaurant_item_" + M::EnumName(stage) + "_" + name + "_description", {380, 40}, {0, 0}, 18);
    auto* info = UiBuilder::MakeObject("InfoPanel", go, {400, 64}, {0, -178});
    cell->_infoPanel = info;
    auto* infoButton = UiBuilder::MakeButton("InfoButton", info, "restaurant_item_info_title", {220, 60},
                                             [self] { if (self) self->OnInfoButtonClick(); }, {0, 0});
    menuwidgets::Paint(infoButton, "ButtonBlue");

    auto* upgrade = UiBuilder::MakeButton("UpgradeButton", go, "", {340, 120}, [self] { if (self) self->OnUpgradeButtonClick(); }, {0, -300});
    menuwidgets::Paint(upgrade, "ButtonGreen");
    GameObject* up = &upgrade->gameObject();
    Text* coinText = nullptr;
    Text* gemText = nullptr;
    // The two reward groups and the "no cost" text share the face of the button. The text is
    // centred over both, so it has to be shown instead of them.
    cell->_coinGroup = menuwidgets::MakeRewardGroup("Coin", up, "CoinIcon", {-70, 0}, &coinText);
    cell->_gemGroup = menuwidgets::MakeRewardGroup("Gem", up, "GemIcon", {90, 0}, &gemText);
    cell->_upgradeCoinText = coinText;
    cell->_upgradeGemText = gemText;
    cell->_noCostText = &UiBuilder::MakeLocalizedText("NoCost", up, "restaurant_item_no_cost", {300, 80}, {0, 0}, 40)->gameObject();
    cell->_upgradeButton = up;

    cell->_upgradeTimer = MakeTimer(go, {0, -234});
    // Lies almost on top of the upgrade button (y -320 against -300, same size), so the two must
    // not be active together. It is switched off below, which leaves the upgrade button showing
    // first.
    auto* skip = UiBuilder::MakeButton("SkipButton", go, "", {340, 120}, [self] { if (self) self->OnSkipButtonClick(); }, {0, -320});
    menuwidgets::Paint(skip, "ButtonYellow");
    GameObject* sk = &skip->gameObject();
    // One button with two interchangeable faces, ad or gems. Both lead to the same
    // OnSkipButtonClick, so the handler has to know which way of skipping applies.
    auto* adFace = UiBuilder::MakeObject("AdFace", sk, {340, 120});
    UiBuilder::MakeImage("AdIcon", adFace, "AdIcon", {70, 70}, {-90, 0})->raycastTarget = false;
    UiBuilder::MakeLocalizedText("Label", adFace, "restaurant_skip_button", {200, 80}, {40, 0}, 36);
    auto* gemFace = UiBuilder::MakeObject("GemFace", sk, {340, 120});
    UiBuilder::MakeLocalizedText("Label", gemFace, "restaurant_skip_button", {200, 80}, {-50, 0}, 36);
    UiBuilder::MakeImage("GemIcon", gemFace, "GemIcon", {60, 60}, {80, 0})->raycastTarget = false;
    cell->_skipGemText = menuwidgets::MakeNumber("Gems", gemFace, {70, 60}, {135, 0}, 38);
    cell->_skipAdFace = adFace;
    cell->_skipGemFace = gemFace;
    cell->_skipButton = sk;
    sk->SetActive(false);
    // The info button is hidden in a new cell as well; _infoPanel is the reference by which the
    // cell can reveal it.
    info->SetActive(false);
    return cell;
}

// Builds a labelled bar that shows two values at once, the present one and the one after an
// upgrade.
RestaurantItemStat* MakeBar(const std::string& name, GameObject* parent, const std::string& labelKey, Vector2 at) {
    auto* row = UiBuilder::MakeObject(name, parent, {760, 70}, at);
    UiBuilder::MakeLocalizedText("Label", row, labelKey, {260, 70}, {-250, 0}, 32);
    auto* back = UiBuilder::MakeImage("Bar", row, "BarBackground", {440, 40}, {130, 0});
    back->raycastTarget = false;
    // Made before the current fill, with the same size and place, so the current fill lies over it
    // and only the part by which the next value exceeds it stays visible.
    auto* next = UiBuilder::MakeImage("Next", &back->gameObject(), "ProgressBarNext", {440, 40});
    auto* current = UiBuilder::MakeImage("Current", &back->gameObject(), "ProgressBarFill", {440, 40});
    // Filled images are cut off by their fill amount, so the bar's progress needs no resizing of
    // the objects.
    next->type = current->type = Image::Type::Filled;
    next->raycastTarget = current->raycastTarget = false;
    auto* stat = row->AddComponent<RestaurantItemStat>();
    stat->_currentFillImage = current;
    stat->_nextFillImage = next;
    return stat;
}

// Builds the single info popup that the page's cells share. It hangs under the canvas instead of
// the page's panel, and its contents stay blank until an item is shown.
RestaurantItemInfoPopup* MakeInfoPopup(GameObject* canvas) {
    auto parts = UiBuilder::MakePopup("RestaurantItemInfoPopup", canvas, 25, {880, 1300});
    auto* popup = parts.holder->AddComponent<RestaurantItemInfoPopup>();
    popup->_popup = parts.popup;
    popup->_itemNameLocalize = UiBuilder::MakeLocalizedText("Title", parts.panel, "", {800, 90}, {0, 560}, 56);
    popup->_itemImage = UiBuilder::MakeImage("ItemImage", parts.panel, "", {300, 300}, {0, 330});
    // The popup isn't built for a particular item, so its bullet count is fixed at four. They
    // stand at -75, -25, 25 and 75, just where a cell puts the bullets of an item with four
    // upgrades.
    for (int i = 0; i < 4; ++i) {
        popup->_upgradesBullets.emplace_back(
            MakeBullet("Bullet" + std::to_string(i), parts.panel, {36, 36}, {-75.0f + 50.0f * static_cast<float>(i), 150}));
    }
    popup->_extraCustomersStat = MakeBar("ExtraCustomers", parts.panel, "restaurant_stat_extra_customers", {0, 60});
    popup->_timeStat = MakeBar("Time", parts.panel, "restaurant_stat_time", {0, -20});
    popup->_tipRatioStat = MakeBar("TipRatio", parts.panel, "restaurant_stat_tip_ratio", {0, -100});
    popup->_tipTimeStat = MakeBar("TipTime", parts.panel, "restaurant_stat_tip_time", {0, -180});
    auto* price = UiBuilder::MakeObject("Price", parts.panel, {600, 80}, {0, -280});
    Text* coin = nullptr;
    Text* gem = nullptr;
    popup->_coinGroup = menuwidgets::MakeRewardGroup("Coin", price, "CoinIcon", {-140, 0}, &coin);
    popup->_plusIcon = &UiBuilder::MakeImage("Plus", price, "PlusIcon", {40, 40}, {0, 0})->gameObject();
    popup->_gemGroup = menuwidgets::MakeRewardGroup("Gem", price, "GemIcon", {140, 0}, &gem);
    popup->_coinText = coin;
    popup->_gemText = gem;
    popup->_priceGroup = price;
    Text* xp = nullptr;
    popup->_xpGroup = menuwidgets::MakeRewardGroup("XP", parts.panel, "XPIcon", {0, -350}, &xp);
    popup->_upgradeXPRewardText = xp;
    popup->_upgradeTimer = MakeTimer(parts.panel, {0, -430});
    Ref<RestaurantItemInfoPopup> self(popup);
    // The back button talks to the generic Popup and the upgrade button to the
    // RestaurantItemInfoPopup, hence two separate Refs.
    Ref<Popup> p(parts.popup);
    auto* upgrade = UiBuilder::MakeButton("UpgradeButton", parts.panel, "restaurant_upgrade_button", {300, 110},
                                          [self] { if (self) self->OnUpgradeButtonClick(); }, {170, -540});
    menuwidgets::Paint(upgrade, "ButtonGreen");
    popup->_upgradeButton = &upgrade->gameObject();
    // Registered as the popup's back button besides having its own click handler, which closes the
    // popup.
    parts.popup->_backButton = UiBuilder::MakeButton("Back", parts.panel, "dialog_popup_back_button", {300, 110},
                                                     [p] { if (p) p->DisablePopup(); }, {-170, -540});
    return popup;
}

} // namespace

// Adds the manager to the page root, a horizontally scrolled row of cells to `panel`, and the info
// popup to `canvas`. The manager is made first because each cell is given a pointer to it.
void BuildRestaurantPage(M::Stage stage, GameObject* canvas, GameObject* pageRoot, GameObject* panel) {
    auto* manager = pageRoot->AddComponent<RestaurantItemsManager>();
    const auto upgrades = ReadUpgrades(stage);
    const Vector2 viewSize{940, 900};
    auto* view = UiBuilder::MakeObject("RestaurantItemsView", panel, viewSize, {0, 20});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->viewport = view->GetComponent<RectTransform>();
    scroll->vertical = false;
    scroll->horizontal = true;
    auto* viewBackground = view->AddComponent<Image>();
    viewBackground->color = {1, 1, 1, 0};
    auto* content = UiBuilder::MakeObject("Items", view, viewSize);
    auto* rect = content->GetComponent<RectTransform>();
    // Anchored and pivoted at the left edge, so that extra width grows to the right; the
    // localizing components added below handle the reading side.
    rect->anchorMin = rect->anchorMax = {0, 0.5f};
    rect->pivot = {0, 0.5f};
    rect->anchoredPosition = {0, 0};
    // Without a config the count is 0, the content gets the view's width and no cue appears.
    const size_t count = upgrades ? upgrades->Restaurant.size() : 0;
    // Each cell takes 440 plus 20, with a last 20 for the far margin. Two items need exactly 940,
    // the view's width, and don't scroll; three need 1400. The 20s must match the layout's spacing
    // and padding.
    rect->sizeDelta = {std::max(viewSize.x, static_cast<float>(count) * (RestaurantCellSize.x + 20) + 20), viewSize.y};
    // A margin at both ends, whichever end the row starts from.
    auto* layout = content->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 20;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::MiddleLeft;
    layout->padding.left = 20;
    layout->padding.right = 20;
    scroll->content = rect;
    manager->_restaurantItemsContentScrollRect = scroll;
    // Unlike the kitchen page, this one doesn't filter repeated names: each entry gets its own
    // cell, which keeps the number of cells equal to the count used for the width.
    if (upgrades) {
        for (const auto& item : upgrades->Restaurant) {
            RestaurantItem* cell = MakeRestaurantCell(content, stage, item.Name, item.Upgrades.size());
            cell->_restaurantItemsManager = manager;
            manager->_restaurantItems.emplace_back(cell);
        }
    }
    // Read from the right in Persian: the first item on the right, the row opening there.
    content->AddComponent<LocalizeHorizontalOrVerticalLayoutGroup>()->SetMirroredForRightToLeft();
    view->AddComponent<LocalizeScrollStart>()->SetFromReadingSide();
    // A cue at the far edge: more items lie that way.
    if (rect->sizeDelta.x > viewSize.x) {
        // Placed from the view's size: x is 470 - 10 = 460, and y is 20 - 450 - 30 = -460, where
        // 20 is the view's own offset. The arrow is 60 high, so its top just meets the view's
        // lower edge at -430. For right-to-left text both its place and its sprite have to change,
        // as moving it alone would leave it pointing the wrong way.
        auto* cue = UiBuilder::MakeImage("ScrollCue", panel, "ArrowRight", {100, 60}, {viewSize.x / 2 - 10, 20 - viewSize.y / 2 - 30});
        cue->raycastTarget = false;
        UiBuilder::SpriteForRightToLeft(cue, "ArrowLeft");
        UiBuilder::MirrorForRightToLeft({&cue->gameObject()});
    }
    // The cells hold only the manager, so this reference is their way to the popup.
    manager->_restaurantItemInfoPopup = MakeInfoPopup(canvas);
}
