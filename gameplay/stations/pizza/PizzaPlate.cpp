/*
 * Holds either a dough laid by a button or a baked pizza dropped on it, and closes the drop zone
 * in both cases. The name matching is static because the oven plate uses the same test.
 */
#include "gameplay/stations/pizza/PizzaPlate.h"

#include <algorithm>

#include "gameplay/kitchen/StationPatterns.h"

bool PizzaPlate::MatchesFirstName(const std::vector<DroppableFoodSet>& entries, const ::FoodSet& foodSet) {
    // An entry {"BreadRound"} matches a set {"BreadRound", "Cheese"} of the same state; an entry
    // without names matches nothing, and its names after the first are ignored.
    return std::any_of(entries.begin(), entries.end(), [&foodSet](const DroppableFoodSet& entry) {
        const auto& names = entry.FoodSet.Foods;
        return !names.empty() && entry.FoodSet.FoodState == foodSet.FoodState &&
               std::find(foodSet.Foods.begin(), foodSet.Foods.end(), names.front()) != foodSet.Foods.end();
    });
}

void PizzaPlate::EnableBreadRound() {
    StationPatterns::Show(_breadRound, true);
    SetEnabled(false);
}

void PizzaPlate::EnableBreadSquare() {
    StationPatterns::Show(_breadSquare, true);
    SetEnabled(false);
}

bool PizzaPlate::CanFoodSetBeDroppedHere(const ::FoodSet& foodSet) const {
    return MatchesFirstName(_droppableFoodSets, foodSet);
}

void PizzaPlate::OnDrop(const ::FoodSet& foodSet) {
    const std::string name = foodSet.Foods.empty() ? std::string() : foodSet.Foods.front();
    if (name == BreadRound && _cookedBreadRound) {
        _cookedBreadRound->Initialize(foodSet.Foods);
    } else if (name == BreadSquare && _cookedBreadSquare) {
        _cookedBreadSquare->Initialize(foodSet.Foods);
    }
    SetEnabled(false);
}

bool PizzaPlate::IsOccupied() const {
    // A dough counts by its own active flag, even under an inactive parent, while a baked pizza
    // counts only when active in the hierarchy.
    const bool dough = (_breadRound && _breadRound->activeSelf()) || (_breadSquare && _breadSquare->activeSelf());
    const bool cooked = (_cookedBreadRound && _cookedBreadRound->IsActive()) ||
                        (_cookedBreadSquare && _cookedBreadSquare->IsActive());
    return dough || cooked;
}
