/*
 * Builds the two popups that a festival run shows over its kitchen and fills in the fields of
 * their components, so each component holds its texts, pictures and rows from the start. The
 * upgrade popup is driven by the stage's catalogue read from disk, with one option for each
 * appliance that has more than one level. The results popup has a fixed frame: three statistics
 * lines, a column of rewards and a text for a run without any. Row helpers create the objects and
 * register them for mirroring in right-to-left languages. Both builders return the component for
 * the caller to hand to the run's manager.
 */
#include "scenes/FoodFestivalRunPopups.h"

#include <exception>
#include <optional>
#include <string>

#include "Models/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "festival/FoodFestivalFinishRunPopup.h"
#include "festival/FoodFestivalFinishRunPopupRawMaterial.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentOption.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentPopup.h"
#include "menu/KitchenItemStat.h"
#include "menu/StageSceneManager.h"
#include "scenes/MenuWidgets.h"
#include "scenes/UiBuilder.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"
#include "shell/PrefabFactory.h"
#include "state/Configs/UpgradesConfig.h"
#include "state/GameplayConfigsManager.h"

using namespace engine;
namespace M = Pelmora::Models;

namespace {

// Over the run's kitchen and header; the results come above the upgrade offer.
constexpr int UpgradePopupOrder = 34;
constexpr int FinishPopupOrder = 36;

// Options are 880 wide in a 960 panel, which leaves a margin of 40 on either side.
constexpr Vector2 UpgradePanelSize{960, 1500};
constexpr Vector2 OptionSize{880, 270};
// Centres run 385, 95, -195, -485: the spacing of 290 leaves a gap of 20 between options 270 high.
// A fourth option ends at -620, inside the panel's lower edge at -750; a fifth would be centred at
// -775, outside it.
constexpr float FirstOptionY = 385;
constexpr float OptionSpacing = 290;

constexpr Vector2 FinishPanelSize{960, 1500};
// Seven rows of 76 with gaps of 8 take 580 of the reward list's 660; eight would need 664. Change
// the row height, the spacing and the list's height together.
constexpr Vector2 RewardRowSize{760, 76};
constexpr float RewardRowSpacing = 8;

// The appliances whose look changes with their level (the pastry molds, as their stations
// show them); every other appliance keeps one picture at every level.
bool HasPicturePerLevel(const std::string& itemName) { return itemName == "CakeMold" || itemName == "CupcakeMold"; }

// Gives one picture name per level, with the level counted from 0 as the index. Three levels of
// "CakeMold" give "CakeMold0", "CakeMold1", "CakeMold2"; another appliance gets its plain name
// three times, so the list's length matches the number of levels either way.
std::vector<std::string> PicturesPerLevel(const std::string& itemName, size_t levels) {
    std::vector<std::string> pictures;
    for (size_t level = 0; level < levels; ++level) {
        pictures.push_back(HasPicturePerLevel(itemName) ? itemName + std::to_string(level) : itemName);
    }
    return pictures;
}

// Reads the catalogue from the file named after the stage plus the shared suffix, in the folder
// named after the stage. Any standard exception becomes an empty result, so the caller has to test
// it before use.
std::optional<M::UpgradesConfig> ReadUpgrades(M::Stage stage) {
    const std::string name = M::EnumName(stage);
    try {
        return GameplayConfigsManager::ReadFile<M::UpgradesConfig>({name, name + StageSceneManager::UpgradesFileSuffix});
    } catch (const std::exception&) {
        return std::nullopt;  // logged by the reader
    }
}

// One set of measurements for both stat rows of an option, so that preparation time and capacity
// line up; only the name, label and place differ.
KitchenItemStat* MakeStat(const std::string& name, GameObject* parent, const std::string& labelKey, Vector2 at) {
    return menuwidgets::MakeStatRow(name, parent, labelKey, at, {{420, 56}, {210, 56}, -105, 30, {70, 56}, 35, 36, {46, 36}, 95, 155});
}

// Makes one appliance's row. The catalogue name is used as the object's name, the option's item
// name and the picture name, so a renamed appliance needs pictures under its new name too.
FoodFestivalUpgradeKitchenEquipmentOption* MakeOption(GameObject* parent, const M::KitchenItem& item, Vector2 at) {
    auto* background = UiBuilder::MakeImage(item.Name, parent, "TaskRowNotReached", OptionSize, at);
    GameObject* go = &background->gameObject();
    auto* option = go->AddComponent<FoodFestivalUpgradeKitchenEquipmentOption>();
    option->_itemName = item.Name;
    option->_itemSprites = PicturesPerLevel(item.Name, item.Upgrades.size());

    auto* picture = UiBuilder::MakeImage("Picture", go, item.Name, {170, 170}, {-340, 0});
    // The picture is decoration and must not take taps meant for the controls.
    picture->raycastTarget = false;
    option->_itemImage = picture;
    option->_itemNameLocalize = UiBuilder::MakeLocalizedText("Name", go, "", {420, 60}, {-20, 85}, 40);
    option->_prepTimeStat = MakeStat("PrepTime", go, "kitchen_item_prep_time", {-20, 15});
    option->_capacityStat = MakeStat("Capacity", go, "kitchen_item_capacity", {-20, -55});

    // The upgrade button and the max-level tag share one place at (330, 0), so only one of their
    // two parents may be active at a time. The option keeps both in order to switch between them.
    auto* canUpgrade = UiBuilder::MakeObject("CanBeUpgraded", go, {210, 130}, {330, 0});
    // The button keeps its handler after this function has returned, so the handler holds a Ref
    // and tests it rather than relying on the raw pointer.
    Ref<FoodFestivalUpgradeKitchenEquipmentOption> self(option);
    auto* button = UiBuilder::MakeButton("UpgradeButton", canUpgrade, "kitchen_upgrade_button", {210, 120},
                                         [self] { if (self) self->OnUpgradeButtonClick(); });
    // The label is looked up among the button's children; a button without a Text simply keeps its
    // look.
    if (auto* label = button->gameObject().GetComponentInChildren<Text>()) {
        label->fontSize = 38;
    }
    option->_canBeUpgradedObject = canUpgrade;
    auto* cannotUpgrade = UiBuilder::MakeObject("CannotBeUpgraded", go, {210, 130}, {330, 0});
    auto* maxTag = UiBuilder::MakeImage("MaxLevelTag", cannotUpgrade, "FoodFestivalMaxLevelTag", {210, 110});
    maxTag->raycastTarget = false;
    UiBuilder::LightOutlined(
        UiBuilder::MakeLocalizedText("Label", cannotUpgrade, "food_festival_upgrade_max_level", {200, 60}, {0, -5}, 30));
    option->_cannotBeUpgradedObject = cannotUpgrade;
    // Start state: the button's side is showing and the tag's side is hidden.
    cannotUpgrade->SetActive(false);

    // Read from the right in Persian: the picture on the right, the button on the left.
    UiBuilder::MirrorForRightToLeft({&picture->gameObject(), &option->_itemNameLocalize->gameObject(),
                                     &option->_prepTimeStat->gameObject(), &option->_capacityStat->gameObject(),
                                     canUpgrade, cannotUpgrade});
    return option;
}

Text* MakeNumberAt(const std::string& name, GameObject* parent, Vector2 size, Vector2 position, float fontSize) {
    return menuwidgets::MakeNumber(name, parent, size, position, fontSize);
}

// A reward row of the results: icon, label and amount, read from the right in Persian.
GameObject* MakeRewardRow(const std::string& name, GameObject* parent, const std::string& icon,
                          const std::string& labelKey, Text** amount) {
    // The row gets no position of its own, since the list's layout group places it. The number's
    // text is handed back through `amount`, which is written without a check and so must not be
    // null.
    auto* row = UiBuilder::MakeImage(name, parent, "TaskRowNotReached", RewardRowSize);
    row->raycastTarget = false;
    GameObject* go = &row->gameObject();
    // In a row reaching from -380 to 380, the icon takes -352 to -288, the label -260 to 160 and
    // the amount 200 to 360. Nothing overlaps, and mirroring keeps it so.
    auto* picture = UiBuilder::MakeImage("Icon", go, icon, {64, 64}, {-320, 0});
    picture->raycastTarget = false;
    auto* label = UiBuilder::MakeLocalizedText("Label", go, labelKey, {420, 60}, {-50, 0}, 34);
    *amount = MakeNumberAt("Amount", go, {160, 60}, {280, 0}, 40);
    UiBuilder::MirrorForRightToLeft({&picture->gameObject(), &label->gameObject(), &(*amount)->gameObject()});
    return go;
}

// Used both for the first raw material row and as the factory's prefab, so its signature has to
// stay one that the factory accepts. The row is returned inactive and takes no part in the list
// until it is activated.
GameObject* MakeRawMaterialRow(GameObject* parent) {
    auto* row = UiBuilder::MakeImage("RawMaterial", parent, "TaskRowNotReached", RewardRowSize);
    row->raycastTarget = false;
    GameObject* go = &row->gameObject();
    auto* item = go->AddComponent<FoodFestivalFinishRunPopupRawMaterial>();
    item->_object = go;
    item->_image = UiBuilder::MakeImage("Picture", go, "FoodFestivalRawMaterialPlaceholder", {64, 64}, {-320, 0});
    item->_image->raycastTarget = false;
    item->_name = UiBuilder::MakeLocalizedText("Name", go, "", {420, 60}, {-50, 0}, 34);
    item->_amountText = MakeNumberAt("Amount", go, {160, 60}, {280, 0}, 40);
    UiBuilder::MirrorForRightToLeft(
        {&item->_image->gameObject(), &item->_name->gameObject(), &item->_amountText->gameObject()});
    // Hidden until there is a material to show, as the placeholder picture is not meant to be
    // seen.
    go->SetActive(false);
    return go;
}

} // namespace

// Returns a popup in every case. When the catalogue can't be read, it has its title and an empty
// option list, so whoever opens it must cope with no options.
FoodFestivalUpgradeKitchenEquipmentPopup* BuildFoodFestivalUpgradePopup(GameObject* canvas, M::Stage stage) {
    auto parts = UiBuilder::MakePopup("FoodFestivalUpgradePopup", canvas, UpgradePopupOrder, UpgradePanelSize);
    auto* popup = parts.holder->AddComponent<FoodFestivalUpgradeKitchenEquipmentPopup>();
    popup->_popup = parts.popup;
    // No back button: the back key leaves the offer open, so the run never stays paused
    // without a choice.
    UiBuilder::MakeImage("Icon", parts.panel, "RestaurantItemUpgradeIcon", {130, 130}, {0, 660});
    UiBuilder::MakeLocalizedText("Title", parts.panel, "food_festival_upgrade_title", {880, 80}, {0, 575}, 50);
    const auto upgrades = ReadUpgrades(stage);
    if (!upgrades) {
        Log::Error("BuildFoodFestivalUpgradePopup: the stage " + M::EnumName(stage) +
                   " has no upgrade catalogue; no upgrade is offered");
        return popup;
    }
    float y = FirstOptionY;
    for (const M::KitchenItem& item : upgrades->KitchenEquipment) {
        // The first entry of Upgrades is the level the appliance starts with, so a single entry
        // leaves nothing to offer.
        if (item.Upgrades.size() < 2) {
            continue;  // nothing to upgrade to
        }
        popup->_upgradeOptions.emplace_back(MakeOption(parts.panel, item, {0, y}));
        // Moves down only after an option was made, so a skipped appliance leaves no gap in the
        // column.
        y -= OptionSpacing;
    }
    return popup;
}

// Builds the results popup with all its parts in place, whatever the run will bring; the component
// later fills in the numbers and shows or hides the reward parts through the fields set here.
FoodFestivalFinishRunPopup* BuildFoodFestivalFinishRunPopup(GameObject* canvas) {
    auto parts = UiBuilder::MakePopup("FoodFestivalFinishRunPopup", canvas, FinishPopupOrder, FinishPanelSize);
    auto* finish = parts.holder->AddComponent<FoodFestivalFinishRunPopup>();
    Ref<FoodFestivalFinishRunPopup> f(finish);
    finish->_popup = parts.popup;

    // Fills the whole panel, so it is made before the other parts, which belong on top of it.
    UiBuilder::MakeImage("Background", parts.panel, "LevelWinBackground", FinishPanelSize)->raycastTarget = false;
    auto* particles = UiBuilder::MakeImage("WinParticles", parts.panel, "WinParticles", {900, 300}, {0, 600});
    particles->raycastTarget = false;
    // Hidden at first; the component reaches the object through _winParticles when it is wanted.
    particles->gameObject().SetActive(false);
    finish->_winParticles = &particles->gameObject();
    UiBuilder::MakeImage("Icon", parts.panel, "FoodFestivalIcon", {170, 170}, {0, 600});
    UiBuilder::MakeLocalizedText("Title", parts.panel, "food_festival_finish_run_title", {880, 80}, {0, 470}, 54);

    // Pairs a label's key with the address of the component's field that receives the number's
    // text. The addresses point into `finish` and are used only in the loop below.
    struct Row {
        const char* key;
        Ref<Text>* text;
    };
    const Row rows[] = {{"level_finish_popup_served_customers", &finish->_servedCustomersText},
                        {"level_finish_popup_not_served_customers", &finish->_notServedCustomersText},
                        {"food_festival_finish_run_total_time", &finish->_totalTimeText}};
    // The lines are centred at 360, 280 and 200. The last one ends at 170, exactly where the
    // Rewards block begins (-210 + 380), so a fourth line would run into it.
    float y = 360;
    for (const auto& row : rows) {
        auto* label = UiBuilder::MakeLocalizedText(std::string(row.key) + "_label", parts.panel, row.key, {500, 60},
                                                   {-160, y}, 40);
        *row.text = MakeNumberAt(std::string(row.key) + "_value", parts.panel, {200, 60}, {300, y}, 44);
        UiBuilder::MirrorForRightToLeft({&label->gameObject(), &(*row.text)->gameObject()});
        y -= 80;
    }

    auto* rewards = UiBuilder::MakeObject("Rewards", parts.panel, {880, 760}, {0, -210});
    finish->_rewardsObject = rewards;
    auto* title = UiBuilder::MakeLocalizedText("RewardsTitle", rewards, "food_festival_finish_run_rewards_title",
                                               {800, 70}, {0, 335}, 44);
    finish->_rewardsTitleObject = &title->gameObject();
    // Reaches from 90 down to -570 in the panel's coordinates, which is the upper edge of the
    // continue button (-640 + 70). A taller list would slide under the button.
    auto* list = UiBuilder::MakeObject("List", rewards, {RewardRowSize.x, 660}, {0, -30});
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->spacing = RewardRowSpacing;
    // With forced expansion the layout would share the spare height among the rows and pull a
    // short list apart; without it the rows stay packed under the title.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::UpperCenter;
    finish->_layoutGroup = layout;
    // MakeRewardRow hands its text back through a plain pointer, so these locals take it before it
    // goes into the component's fields.
    Text* coinAmount = nullptr;
    Text* gemAmount = nullptr;
    finish->_coinRewardObject = MakeRewardRow("Coin", list, "CoinIcon", "food_festival_finish_run_coin_reward", &coinAmount);
    finish->_gemRewardObject = MakeRewardRow("Gem", list, "GemIcon", "food_festival_finish_run_gem_reward", &gemAmount);
    finish->_coinRewardAmountText = coinAmount;
    finish->_gemRewardAmountText = gemAmount;
    // New rows get the same parent as the coin and gem rows, so the one layout group stacks them
    // all, with materials after the two currencies.
    auto* factory = list->AddComponent<PrefabFactory>();
    factory->_prefab = &MakeRawMaterialRow;
    factory->_objectsParent = list;
    finish->_rawMaterialsPrefabFactory = factory;
    // One hidden row exists from the start; the factory is there for further ones.
    finish->_rawMaterials.push_back(MakeRawMaterialRow(list)->GetComponent<FoodFestivalFinishRunPopupRawMaterial>());

    // Lies in the area of the Rewards block, so the two must not be shown together. It starts
    // hidden, with the rewards showing.
    auto* noRewards = UiBuilder::MakeLocalizedText("NoRewards", parts.panel, "food_festival_finish_run_no_rewards",
                                                   {820, 200}, {0, -200}, 42);
    finish->_noRewardsTextObject = &noRewards->gameObject();
    noRewards->gameObject().SetActive(false);

    auto* next = UiBuilder::MakeButton("ContinueButton", parts.panel, "level_finish_popup_continue_button", {400, 140},
                                       [f] { if (f) f->OnContinueButtonClick(); }, {0, -640});
    // The back key gets the continue button, so leaving by key goes through the same handler as a
    // tap.
    parts.popup->_backButton = next;
    return finish;
}
