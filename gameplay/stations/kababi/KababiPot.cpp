/*
 * Sets the pot up in Start from two lookups by item name, its capacity and its upgrade level, and
 * lets a click start the cooking while the appliance is free. A pot without capacity is hidden,
 * and its setup ends there.
 */
#include "gameplay/stations/kababi/KababiPot.h"

#include <algorithm>

#include "engine/Log.h"
#include "state/GameplayStaticData.h"

// An equipment missing from the table is logged and gives 0, which Start treats like a pot the
// level does not have.
int32_t KababiPot::Capacity() const {
    const auto* stats = GameplayStaticData::KitchenEquipmentData().Find(_itemName);
    if (!stats) {
        engine::Log::Error("KababiPot: the equipment " + _itemName + " is not in the level's equipment table");
        return 0;
    }
    return stats->Capacity;
}

void KababiPot::Start() {
    engine::GameObject& pot = _pot ? *_pot : gameObject();
    if (Capacity() <= 0) {
        pot.SetActive(false);
        return;
    }
    // The level is used as an index, so a negative one is raised to 0. Level 2 picks the third
    // controller and the third smoke.
    const size_t level = static_cast<size_t>(std::max(0, GameplayStaticData::GetItemLevel(_itemName)));
    if (_cookingAnimator) {
        if (level < _animatorControllersPerLevel.size()) {
            _cookingAnimator->SetController(_animatorControllersPerLevel[level]);
        } else {
            engine::Log::Error("KababiPot: " + _itemName + " has no animation for level " + std::to_string(level));
        }
    }
    // All smokes go off first, so that only the one of this level is left on; a level beyond the
    // list leaves none.
    for (auto& smoke : _smokesPerLevel) {
        if (smoke) {
            smoke->SetActive(false);
        }
    }
    if (level < _smokesPerLevel.size() && _smokesPerLevel[level]) {
        _smokesPerLevel[level]->SetActive(true);
    }
    if (_cookingAnimator) {
        // The cooking switches it on.
        _cookingAnimator->SetEnabled(false);
    }
}

void KababiPot::OnPotClick() {
    if (_cookingAppliance && !_cookingAppliance->IsOccupied()) {
        _cookingAppliance->StartCooking(PotCookable);
    }
}
