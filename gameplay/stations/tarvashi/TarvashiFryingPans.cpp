/*
 * Each button asks the shared helper to start its own cookable index on a free pan.
 */
#include "gameplay/stations/tarvashi/TarvashiFryingPans.h"

#include "gameplay/kitchen/StationPatterns.h"

void TarvashiFryingPans::OnHotDogClick() { StationPatterns::StartOnFreeAppliance(_fryingPans, HotDogCookable); }

void TarvashiFryingPans::OnBurgerClick() { StationPatterns::StartOnFreeAppliance(_fryingPans, BurgerCookable); }
