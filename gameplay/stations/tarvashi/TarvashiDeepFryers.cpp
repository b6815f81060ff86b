/*
 * Each button asks the shared helper to start its own cookable index on a free fryer.
 */
#include "gameplay/stations/tarvashi/TarvashiDeepFryers.h"

#include "gameplay/kitchen/StationPatterns.h"

void TarvashiDeepFryers::OnTarvashClick() { StationPatterns::StartOnFreeAppliance(_deepFryers, TarvashCookable); }

void TarvashiDeepFryers::OnFriesClick() { StationPatterns::StartOnFreeAppliance(_deepFryers, FriesCookable); }
