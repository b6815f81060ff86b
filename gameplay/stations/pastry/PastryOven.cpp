/*
 * Turns a dropped mold into a baking: the first food of the set picks the cookable, the door
 * closes, the appliance starts, and the zone disables itself against further drops. While a mold
 * hovers, the pointer handlers swap the door objects.
 */
#include "gameplay/stations/pastry/PastryOven.h"

#include "engine/Log.h"
#include "gameplay/kitchen/StationPatterns.h"

void PastryOven::OnDrop(const ::FoodSet& foodSet) {
    const std::string name = foodSet.Foods.empty() ? std::string() : foodSet.Foods.front();
    // Stays -1 for an empty set or an unknown name, which the check below catches before
    // StartCooking.
    int32_t cookable = -1;
    if (name == CakeMold) {
        cookable = CakeCookable;
    } else if (name == CupcakeMold) {
        cookable = CupcakeCookable;
    }
    // This comes before the check, so the door also closes on a set that is turned down.
    SetDoorObjectsActivationState(false);
    // A set that bakes nothing leaves the oven open for the next mold: nothing would ever
    // empty it again.
    if (cookable < 0 || !_cookingAppliance) {
        engine::Log::Error("PastryOven: nothing bakes from a set starting with \"" + name + "\"");
        return;
    }
    _cookingAppliance->StartCooking(cookable);
    SetEnabled(false);
}

void PastryOven::ShowVisibleChangeOnPointerEnter() { SetDoorObjectsActivationState(true); }

void PastryOven::ShowVisibleChangeOnPointerExit() { SetDoorObjectsActivationState(false); }

void PastryOven::SetDoorObjectsActivationState(bool canDrop) {
    StationPatterns::Show(_doorOpen, canDrop);
    StationPatterns::Show(_doorClosed, !canDrop);
}
