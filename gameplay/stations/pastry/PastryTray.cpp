/*
 * Shows the object for whatever is put on the tray, an empty mold or a baked cake or cupcake, and
 * then disables the tray as a drop zone.
 */
#include "gameplay/stations/pastry/PastryTray.h"

#include "gameplay/kitchen/StationPatterns.h"

void PastryTray::EnableCakeMold() {
    StationPatterns::Show(_cakeMold, true);
    SetEnabled(false);
}

void PastryTray::EnableCupcakeMold() {
    StationPatterns::Show(_cupcakeMold, true);
    SetEnabled(false);
}

void PastryTray::OnDrop(const ::FoodSet& foodSet) {
    const std::string name = foodSet.Foods.empty() ? std::string() : foodSet.Foods.front();
    if (name == CakeMold) {
        StationPatterns::Show(_cookedCake, true);
    } else if (name == CupcakeMold) {
        StationPatterns::Show(_cookedCupcake, true);
    }
    SetEnabled(false);
}

bool PastryTray::IsOccupied() const {
    // Occupancy is read from the objects' own active flags, not from a stored state, so the tray
    // counts as free once all four are hidden.
    for (const auto* object : {&_cakeMold, &_cupcakeMold, &_cookedCake, &_cookedCupcake}) {
        if (*object && (*object)->activeSelf()) {
            return true;
        }
    }
    return false;
}
