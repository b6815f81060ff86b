/*
 * Sends both click handlers to one list of deep fryers, so tarvash and fries draw on the same
 * appliances.
 */
#include "gameplay/TarvashiDeepFryers.h"

#include "gameplay/StationPatterns.h"

void TarvashiDeepFryers::OnTarvashClick() { StationPatterns::StartOnFreeAppliance(_deepFryers, TarvashCookable); }

void TarvashiDeepFryers::OnFriesClick() { StationPatterns::StartOnFreeAppliance(_deepFryers, FriesCookable); }
