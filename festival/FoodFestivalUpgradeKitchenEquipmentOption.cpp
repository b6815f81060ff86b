/*
 * Turns one appliance's current level in the run into an offer for the next one. Initialize looks
 * the level up in the run's tables, works out the next level and fills the picture, name and stat
 * rows from it. The button only passes the option to the owner's callback; the tables change when
 * the owner calls Upgrade. Both rely on the result of the last Initialize, so it has to run again
 * before a further level can be offered.
 */
#include "festival/FoodFestivalUpgradeKitchenEquipmentOption.h"

#include <algorithm>

#include "Models/EnumNames.h"
#include "engine/Log.h"
#include "festival/FoodFestivalManager.h"
#include "state/GameplayStaticData.h"

using namespace Pelmora::Models;

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}
} // namespace

void FoodFestivalUpgradeKitchenEquipmentOption::Initialize(
    std::function<void(FoodFestivalUpgradeKitchenEquipmentOption&)> onUpgradeClicked) {
    _onUpgradeClicked = std::move(onUpgradeClicked);
    // The upgrades list is indexed by level, so the current level must be a valid index into it
    // before anything below reads an entry.
    const std::vector<KitchenItemUpgrade>* upgrades = GameplayStaticData::GetUpgradesByKitchenEquipment(_itemName);
    const GameplayStaticData::KitchenEquipmentStats* stats = GameplayStaticData::KitchenEquipmentData().Find(_itemName);
    const int32_t level = stats ? stats->Level : -1;

    // An appliance the run does not have (level -1) or does not know is never offered.
    const bool known = upgrades && level >= 0 && static_cast<size_t>(level) < upgrades->size();
    if (!known) {
        engine::Log::Error("FoodFestivalUpgradeKitchenEquipmentOption: " + _itemName +
                           " is not an equipment of this run; it cannot be upgraded");
    }
    _nextLevel = level + 1;
    // With three entries, level 1 gives next level 2 and an offer, while level 2 gives 3, which is
    // past the end, so the maximum mark is shown. Testing !known first keeps a null list from
    // being read.
    _isMaxLevel = !known || static_cast<size_t>(_nextLevel) >= upgrades->size();
    if (_isMaxLevel) {
        _nextLevelStats.reset();
    } else {
        _nextLevelStats = (*upgrades)[static_cast<size_t>(_nextLevel)];
    }

    // At the maximum there is no next picture, so the current level's is shown instead.
    const int32_t pictureLevel = _isMaxLevel ? level : _nextLevel;
    if (_itemImage) {
        if (pictureLevel >= 0 && static_cast<size_t>(pictureLevel) < _itemSprites.size()) {
            _itemImage->sprite = _itemSprites[static_cast<size_t>(pictureLevel)];
        } else if (known) {
            engine::Log::Error("FoodFestivalUpgradeKitchenEquipmentOption: " + _itemName + " has no picture for level " +
                               std::to_string(pictureLevel));
        }
    }
    Show(_canBeUpgradedObject, !_isMaxLevel);
    Show(_cannotBeUpgradedObject, _isMaxLevel);

    if (_itemNameLocalize && FoodFestivalManager::FoodFestivalData) {
        _itemNameLocalize->SetKey("kitchen_item_" + EnumName(FoodFestivalManager::FoodFestivalData->Stage) + "_" +
                                  _itemName);
    }

    // Must return before the lookup below, where level may be -1 or the list null.
    if (!known) {
        if (_prepTimeStat) _prepTimeStat->Disable();
        if (_capacityStat) _capacityStat->Disable();
        return;
    }
    const KitchenItemUpgrade& current = (*upgrades)[static_cast<size_t>(level)];
    if (_prepTimeStat) {
        // -1 is passed as the next value when there is no next level.
        _prepTimeStat->Initialize(current.PrepTime, _nextLevelStats ? _nextLevelStats->PrepTime : -1);
    }
    if (_capacityStat) {
        _capacityStat->Initialize(current.Capacity, _nextLevelStats ? _nextLevelStats->Capacity : -1);
    }
}

void FoodFestivalUpgradeKitchenEquipmentOption::OnUpgradeButtonClick() {
    if (_isMaxLevel || !_nextLevelStats) {
        return;
    }
    if (_onUpgradeClicked) {
        _onUpgradeClicked(*this);
    }
}

// Leaves _nextLevel as it was, so a second call writes the same level again rather than climbing
// one more.
void FoodFestivalUpgradeKitchenEquipmentOption::Upgrade() {
    if (_isMaxLevel || !_nextLevelStats) {
        return;
    }
    GameplayStaticData::UpgradeKitchenEquipmentInFoodFestival(_itemName, _nextLevel, *_nextLevelStats);
}
