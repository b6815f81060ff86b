/*
 * Passes the fried mushroom places and the fryer's name to the shared capacity batch routine.
 */
#include "gameplay/PizzaFriedMushrooms.h"

#include "gameplay/StationPatterns.h"

void PizzaFriedMushrooms::OnFriedMushroomReady() {
    StationPatterns::ShowCapacityBatch(_friedMushrooms, MushroomFryerName, "PizzaFriedMushrooms");
}
