#include "scenes/StagePages.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "Models/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/GridLayoutGroup.h"
#include "engine/RectMask2D.h"
#include "engine/ScrollRect.h"
#include "menu/KitchenItem.h"
#include "menu/KitchenItemStat.h"
#include "menu/KitchenPopupManager.h"
#include "menu/StageSceneManager.h"
#include "scenes/MenuWidgets.h"
#include "scenes/UiBuilder.h"
#include "state/Configs/UpgradesConfig.h"
#include "state/GameplayConfigsManager.h"

using namespace engine;
namespace M = Pelmora::Models;

namespace {

constexpr Vector2 CellSize{210, 240};
constexpr size_t MaxBullets = 5;

std::optional<M::UpgradesConfig> ReadUpgrades(M::Stage stage) {
    const std::string name = M::EnumName(stage);
    try {
        return GameplayConfigsManager::ReadFile<M::UpgradesConfig>({name, name + StageSceneManager::UpgradesFileSuffix});
    } catch (const std::exception&) {
        return std::nullopt;  // logged by the reader
    }
}

KitchenItem* MakeKitchenCell(GameObject* parent, const std::string& name, size_t levels) {
    auto* background = UiBuilder::MakeImage(name, parent, "KitchenCellBackground", CellSize);
    auto* cell = background->gameObject().AddComponent<KitchenItem>();
    GameObject* go = &background->gameObject();
    cell->_itemName = name;
    cell->_itemSprites.assign(std::max<size_t>(levels, 1), name);
    Ref<KitchenItem> self(cell);
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = background;
    button->onClick.AddPersistentListener([self] { if (self) self->OnItemClick(); });

    auto* unlocked = UiBuilder::MakeObject("Unlocked", go, CellSize);
    auto* unlockedSelected = UiBuilder::MakeImage("Selected", unlocked, "CellSelectedFrame", CellSize);
    unlockedSelected->raycastTarget = false;
    auto* locked = UiBuilder::MakeObject("Locked", go, CellSize);
    auto* lockedSelected = UiBuilder::MakeImage("Selected", locked, "CellSelectedFrame", CellSize);
    lockedSelected->raycastTarget = false;
    auto* picture = UiBuilder::MakeImage("Picture", go, name, {140, 140}, {0, 25});
    picture->raycastTarget = false;
    cell->_itemImage = picture;
    auto* lockIcon = UiBuilder::MakeImage("LockIcon", locked, "LockIcon", {70, 70}, {60, 70});
    lockIcon->raycastTarget = false;
    cell->_itemNameLocalize = UiBuilder::MakeLocalizedText("Name", go, "", {200, 40}, {0, -70}, 28);
    for (size_t i = 0; i < MaxBullets; ++i) {
        const Vector2 at{-60.0f + 30.0f * static_cast<float>(i), -102};
        auto* bullet = UiBuilder::MakeImage("Bullet" + std::to_string(i), unlocked, "BulletGray", {24, 24}, at);
        auto* green = UiBuilder::MakeImage("Green", &bullet->gameObject(), "BulletGreen", {24, 24});
        bullet->raycastTarget = green->raycastTarget = false;
        cell->_upgradesBullets.emplace_back(&bullet->gameObject());
        cell->_upgradesGreenBullets.emplace_back(&green->gameObject());
    }
    auto* tag = UiBuilder::MakeImage("NewTag", go, "NewTag", {90, 50}, {-55, 90});
    tag->raycastTarget = false;
    cell->_lockedUI = locked;
    cell->_unlockedUI = unlocked;
    cell->_lockedSelectedBG = &lockedSelected->gameObject();
    cell->_unlockedSelectedBG = &unlockedSelected->gameObject();
    cell->_newItemTag = &tag->gameObject();
    unlockedSelected->gameObject().SetActive(false);
    lockedSelected->gameObject().SetActive(false);
    tag->gameObject().SetActive(false);
    return cell;
}

KitchenItemStat* MakeStat(const std::string& name, GameObject* parent, const std::string& labelKey, Vector2 at) {
    auto* row = UiBuilder::MakeObject(name, parent, {560, 60}, at);
    auto* stat = row->AddComponent<KitchenItemStat>();
    stat->_row = row;
    UiBuilder::MakeLocalizedText("Label", row, labelKey, {240, 60}, {-160, 0}, 32);
    stat->_currentValueText = menuwidgets::MakeNumber("Current", row, {100, 60}, {20, 0}, 38);
    auto* arrow = UiBuilder::MakeImage("Arrow", row, "ArrowRight", {50, 40}, {100, 0});
    arrow->raycastTarget = false;
    stat->_arrow = &arrow->gameObject();
    auto* next = UiBuilder::MakeObject("Next", row, {100, 60}, {180, 0});
    stat->_nextValue = next;
    stat->_nextValueText = menuwidgets::MakeNumber("Value", next, {100, 60}, {0, 0}, 38);
    stat->_nextValueText->color = {0.1f, 0.55f, 0.15f, 1};
    return stat;
}

} // namespace

void BuildKitchenPage(M::Stage stage, GameObject* pageRoot, GameObject* panel) {
    auto* manager = pageRoot->AddComponent<KitchenPopupManager>();
    const auto upgrades = ReadUpgrades(stage);
    std::vector<std::pair<std::string, size_t>> names;
    if (upgrades) {
        for (const auto& item : upgrades->KitchenEquipment) names.emplace_back(item.Name, item.Upgrades.size());
        for (const auto& food : upgrades->Food) {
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
    auto* viewBackground = view->AddComponent<Image>();
    viewBackground->color = {1, 1, 1, 0};
    auto* content = UiBuilder::MakeObject("Items", view, viewSize);
    auto* contentRect = content->GetComponent<RectTransform>();
    contentRect->anchorMin = contentRect->anchorMax = {0.5f, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->anchoredPosition = {0, 0};
    const size_t rows = (names.size() + 3) / 4;
    contentRect->sizeDelta = {viewSize.x, std::max(viewSize.y, static_cast<float>(rows) * (CellSize.y + 14) + 14)};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = CellSize;
    grid->spacing = {14, 14};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->padding.top = 14;
    scroll->content = contentRect;
    manager->_itemsScrollView = scroll;
    for (const auto& [name, levels] : names) {
        manager->_kitchenItems.emplace_back(MakeKitchenCell(content, name, levels));
    }

    // The info panel of the selected item.
    UiBuilder::MakeImage("InfoBackground", panel, "InfoPanel", {940, 560}, {0, -320})->raycastTarget = false;
    auto* image = UiBuilder::MakeImage("ItemImage", panel, "", {220, 220}, {-330, -200});
    image->raycastTarget = false;
    manager->_itemImage = image;
    auto* unlocked = UiBuilder::MakeObject("UnlockedInfo", panel, {940, 560}, {0, -320});
    auto* locked = UiBuilder::MakeObject("LockedInfo", panel, {940, 560}, {0, -320});
    manager->_isUnlockedUI = unlocked;
    manager->_isLockedUI = locked;
    UiBuilder::MakeImage("LockIcon", locked, "LockIcon", {110, 110}, {150, 160});
    manager->_unlockRequriedLevelText = UiBuilder::MakeLocalizedText("RequiredLevel", locked, "", {560, 80}, {150, 60}, 40);

    manager->_prepTimeStat = MakeStat("PrepTime", unlocked, "kitchen_item_prep_time", {160, 200});
    manager->_capacityStat = MakeStat("Capacity", unlocked, "kitchen_item_capacity", {160, 130});
    manager->_priceStat = MakeStat("Price", unlocked, "kitchen_item_price", {160, 200});

    Text* xpText = nullptr;
    manager->_upgradeXPReward = menuwidgets::MakeRewardGroup("XPReward", unlocked, "XPIcon", {-330, 20}, &xpText);
    manager->_upgradeXPRewardText = xpText;

    Ref<KitchenPopupManager> self(manager);
    auto* price = UiBuilder::MakeObject("UpgradePrice", unlocked, {560, 200}, {160, 10});
    Text* coinText = nullptr;
    Text* gemText = nullptr;
    manager->_upgradeCoinGroup = menuwidgets::MakeRewardGroup("Coin", price, "CoinIcon", {-120, 40}, &coinText);
    auto* plus = UiBuilder::MakeImage("Plus", price, "PlusIcon", {40, 40}, {0, 40});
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
}
