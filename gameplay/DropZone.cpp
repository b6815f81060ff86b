/*
 * Decides which food sets a drop area accepts and scales the area as pointer feedback. The
 * IsStillDroppable flags are the shared state: enabling the zone opens every entry,
 * DisableDroppable closes entries by food name, and CanFoodSetBeDroppedHere needs an open entry
 * with an equal set.
 */
#include "gameplay/DropZone.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Tweens.h"

// Both hover tweens aim at this stored scale, so leaving halfway through the growth still returns
// to the starting size.
void DropZone::Start() { _initialScale = transform().localScale.x; }

void DropZone::OnEnable() { OnSwitchedOn(); }

void DropZone::OnSwitchedOn() { ResetDroppableFoodSets(); }

bool DropZone::CanFoodSetBeDroppedHere(const ::FoodSet& foodSet) const {
    return std::any_of(_droppableFoodSets.begin(), _droppableFoodSets.end(), [&foodSet](const DroppableFoodSet& entry) {
        return entry.IsStillDroppable && entry.FoodSet.Equals(foodSet);
    });
}

void DropZone::ShowVisibleChangeOnPointerEnter() {
    engine::Tweens::Scale(transform(), _initialScale * HoverScale, ScaleSeconds);
}

void DropZone::ShowVisibleChangeOnPointerExit() { engine::Tweens::Scale(transform(), _initialScale, ScaleSeconds); }

void DropZone::ResetDroppableFoodSets() {
    for (auto& entry : _droppableFoodSets) {
        entry.IsStillDroppable = true;
    }
}

void DropZone::DisableDroppable(const std::vector<std::string>& foods) {
    for (auto& entry : _droppableFoodSets) {
        const auto& names = entry.FoodSet.Foods;
        // One shared name is enough: a set of bread and cheese closes when foods holds only
        // cheese.
        if (std::any_of(foods.begin(), foods.end(), [&names](const std::string& food) {
                return std::find(names.begin(), names.end(), food) != names.end();
            })) {
            entry.IsStillDroppable = false;
        }
    }
}
