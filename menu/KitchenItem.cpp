/*
 * Shows one kitchen item as locked or unlocked, with its upgrade bullets, picture and new-item
 * tag, and handles its selection. Initialize draws the state it is given; OnItemClick tells the
 * popup manager, marks the item selected and stores a seen flag that later Initialize calls read.
 */
#include "menu/KitchenItem.h"

#include <algorithm>

#include "Models/EnumNames.h"
#include "menu/KitchenPopupManager.h"
#include "menu/StageSceneManager.h"
#include "state/PlayerPrefsManager.h"

namespace {
std::string StageNameOfScene() {
    auto stage = StageSceneManager::SelectedStage();
    return stage ? Pelmora::Models::EnumName(*stage) : std::string();
}
} // namespace

std::string KitchenItem::ItemCurrentLevelSprite() const {
    // Without this return the clamp below would get an upper bound of -1, under its lower bound of
    // 0.
    if (_itemSprites.empty()) {
        return {};
    }
    // A stored level past the pictures shows the last one.
    return _itemSprites[static_cast<size_t>(std::clamp<int32_t>(_level, 0, static_cast<int32_t>(_itemSprites.size()) - 1))];
}

// The stage name is part of the key, so items with the same name in two stages are marked seen
// separately.
std::string KitchenItem::PlayerPrefsKey() const { return SeenKeyPrefix + StageNameOfScene() + "_" + _itemName; }

void KitchenItem::Initialize(bool isUnlocked, int32_t upgradesCount, int32_t level) {
    if (_itemNameLocalize) _itemNameLocalize->SetKey("kitchen_item_" + StageNameOfScene() + "_" + _itemName);
    if (_lockedUI) _lockedUI->SetActive(!isUnlocked);
    if (_unlockedUI) _unlockedUI->SetActive(isUnlocked);
    if (_newItemTag) _newItemTag->SetActive(level == 0 && isUnlocked && !PlayerPrefsManager::HasKey(PlayerPrefsKey()));
    for (size_t i = 0; i < _upgradesBullets.size(); ++i) {
        // With upgradesCount 3 and level 1, three bullets show and the first of them is green.
        if (_upgradesBullets[i]) _upgradesBullets[i]->SetActive(static_cast<int32_t>(i) < upgradesCount);
        if (i < _upgradesGreenBullets.size() && _upgradesGreenBullets[i]) {
            _upgradesGreenBullets[i]->SetActive(static_cast<int32_t>(i) < level);
        }
    }
    // Must be set before the picture is chosen, since ItemCurrentLevelSprite reads it.
    _level = level;
    if (_itemImage) _itemImage->sprite = ItemCurrentLevelSprite();
}

void KitchenItem::OnItemClick() {
    if (_kitchenPopupManager) {
        _kitchenPopupManager->OnKitchenItemClick(this);
    }
    if (_lockedSelectedBG) _lockedSelectedBG->SetActive(true);
    if (_unlockedSelectedBG) _unlockedSelectedBG->SetActive(true);
    if (_newItemTag) _newItemTag->SetActive(false);
    PlayerPrefsManager::SetInt(PlayerPrefsKey(), 1);
}

void KitchenItem::Unselect() {
    if (_lockedSelectedBG) _lockedSelectedBG->SetActive(false);
    if (_unlockedSelectedBG) _unlockedSelectedBG->SetActive(false);
}
