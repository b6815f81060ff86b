/*
 * Builds up a dish on the draggable's food set from the first name of each drop, with table rows
 * deciding what closes and what is shown; ResetFoodSet restores the names and hides the pictures.
 */
#include "gameplay/kitchen/AssemblyZone.h"

#include "gameplay/kitchen/StationPatterns.h"

void AssemblyZone::OnDrop(const ::FoodSet& foodSet) {
    if (foodSet.Foods.empty() || !_draggable) {
        return;
    }
    const std::string name = foodSet.Foods.front();
    // Always appended, whatever the name.
    _draggable->FoodSet().Foods.push_back(name);
    // Only the first matching row is applied; a name without a row changes just the food set.
    for (const Rule& rule : Rules()) {
        if (rule.DroppedName == name) {
            DisableDroppable(rule.ClosedNames);
            StationPatterns::ShowAll(rule.ShownPictures, true);
            return;
        }
    }
}

void AssemblyZone::ResetFoodSet() {
    if (_draggable) {
        _draggable->FoodSet().ResetToDefault(DefaultFoods());
    }
    for (const Rule& rule : Rules()) {
        StationPatterns::ShowAll(rule.ShownPictures, false);
    }
}
