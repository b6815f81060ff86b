/*
 * Leaves finding and filling a free plate to the shared helper.
 */
#include "gameplay/stations/tarvashi/TarvashiPlates.h"

#include "gameplay/kitchen/StationPatterns.h"

void TarvashiPlates::OnBreadClick() { StationPatterns::FillFreePlace(_sandwiches); }
