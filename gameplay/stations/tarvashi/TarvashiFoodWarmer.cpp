/*
 * Shows the one kept item that matches the first name of the dropped set, then closes the zone.
 */
#include "gameplay/stations/tarvashi/TarvashiFoodWarmer.h"

#include "gameplay/kitchen/StationPatterns.h"

void TarvashiFoodWarmer::OnDrop(const ::FoodSet& foodSet) {
    // Every entry is closed, not just the matching one, because the place holds a single item.
    for (auto& entry : _droppableFoodSets) {
        entry.IsStillDroppable = false;
    }
    const std::string name = foodSet.Foods.empty() ? std::string() : foodSet.Foods.front();
    if (name == Tarvash) {
        StationPatterns::Show(_tarvash, true);
    } else if (name == HotDog) {
        StationPatterns::Show(_hotDog, true);
    } else if (name == Burger) {
        StationPatterns::Show(_burger, true);
    }
    SetEnabled(false);
}
