/*
 * Each sauce's rule lists only itself, so both fit together.
 */
#include "gameplay/stations/tarvashi/TarvashiFriesPlate.h"

std::vector<AssemblyZone::Rule> TarvashiFriesPlate::Rules() const {
    return {{Ketchup, {Ketchup}, {_ketchup}}, {WhiteSauce, {WhiteSauce}, {_whiteSauce}}};
}
