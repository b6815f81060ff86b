/*
 * Sends both click handlers to one list of frying pans, so hot dogs and burgers share the same
 * appliances.
 */
#include "gameplay/TarvashiFryingPans.h"

#include "gameplay/StationPatterns.h"

void TarvashiFryingPans::OnHotDogClick() { StationPatterns::StartOnFreeAppliance(_fryingPans, HotDogCookable); }

void TarvashiFryingPans::OnBurgerClick() { StationPatterns::StartOnFreeAppliance(_fryingPans, BurgerCookable); }
