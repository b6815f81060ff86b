/*
 * Passes a bread click to the shared place-filling routine with the sandwich list.
 */
#include "gameplay/TarvashiPlates.h"

#include "gameplay/StationPatterns.h"

void TarvashiPlates::OnBreadClick() { StationPatterns::FillFreePlace(_sandwiches); }
