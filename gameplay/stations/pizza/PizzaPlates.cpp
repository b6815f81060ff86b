/*
 * Lays each clicked dough on the first plate in list order that is set, active in the hierarchy
 * and unoccupied; without one the click does nothing.
 */
#include "gameplay/stations/pizza/PizzaPlates.h"

PizzaPlate* PizzaPlates::FreePlate() const {
    for (const auto& plate : _plates) {
        if (plate && plate->gameObject().activeInHierarchy() && !plate->IsOccupied()) {
            return plate.get();
        }
    }
    return nullptr;
}

void PizzaPlates::OnBreadRoundClick() {
    if (PizzaPlate* plate = FreePlate()) {
        plate->EnableBreadRound();
    }
}

void PizzaPlates::OnBreadSquareClick() {
    if (PizzaPlate* plate = FreePlate()) {
        plate->EnableBreadSquare();
    }
}
