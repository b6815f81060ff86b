/*
 * Starts a batch of bread on a click unless the furnace is occupied.
 */
#include "gameplay/stations/kababi/KababiFurnace.h"

void KababiFurnace::OnFurnaceClick() {
    if (_furnace && !_furnace->IsOccupied()) {
        _furnace->StartCooking(BreadCookable);
    }
}
