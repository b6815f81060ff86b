/*
 * Reads the food's level once at start and applies the resulting locked or unlocked state to
 * whichever parts are set.
 */
#include "gameplay/kitchen/RawFoodActivationController.h"

#include "engine/Log.h"
#include "state/GameplayStaticData.h"

void RawFoodActivationController::Start() {
    const auto* food = GameplayStaticData::FoodData().Find(_itemName);
    if (!food) {
        engine::Log::Error("RawFoodActivationController: the food " + _itemName +
                           " is not in the level's food table; it stays locked");
    }
    // Level 0 already counts as unlocked; a negative level or a food missing from the table is
    // locked.
    _isUnlocked = food && food->Level >= 0;
    if (_draggable) {
        _draggable->SetEnabled(_isUnlocked);
    }
    if (_button) {
        _button->SetEnabled(_isUnlocked);
    }
    if (_EnableWhenUnlocked) {
        _EnableWhenUnlocked->SetActive(_isUnlocked);
    }
    if (_DisableWhenUnlocked) {
        _DisableWhenUnlocked->SetActive(!_isUnlocked);
    }
}
