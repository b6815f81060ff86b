/*
 * Gives a clicked mold to the first tray in list order that is set, active in the hierarchy and
 * unoccupied; without one the click does nothing.
 */
#include "gameplay/stations/pastry/PastryTrays.h"

PastryTray* PastryTrays::FreeTray() const {
    for (const auto& tray : _trays) {
        if (tray && tray->gameObject().activeInHierarchy() && !tray->IsOccupied()) {
            return tray.get();
        }
    }
    return nullptr;
}

void PastryTrays::OnCakeMoldClick() {
    if (PastryTray* tray = FreeTray()) {
        tray->EnableCakeMold();
    }
}

void PastryTrays::OnCupcakeMoldClick() {
    if (PastryTray* tray = FreeTray()) {
        tray->EnableCupcakeMold();
    }
}
