/*
 * Hands a finished batch to the shared station helper, naming the fryer whose capacity sets how
 * many places fill.
 */
#include "gameplay/stations/pizza/PizzaFriedMushrooms.h"

#include "gameplay/kitchen/StationPatterns.h"

void PizzaFriedMushrooms::OnFriedMushroomReady() {
    StationPatterns::ShowCapacityBatch(_friedMushrooms, MushroomFryerName, "PizzaFriedMushrooms");
}
