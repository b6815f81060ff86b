/*
 * Lists the cupcake's topping rules in two groups, fruits and creams, whose members rule each
 * other out; Kiwi still goes with VanillaWhippedCream.
 */
#include "gameplay/stations/pastry/PastryCupcake.h"

std::vector<AssemblyZone::Rule> PastryCupcake::Rules() const {
    const std::vector<std::string> fruits = {Cherry, Kiwi, Strawberry};
    const std::vector<std::string> creams = {VanillaWhippedCream, ChocolateWhippedCream};
    return {{Cherry, fruits, _cherry},
            {Kiwi, fruits, _kiwi},
            {Strawberry, fruits, _strawberry},
            {VanillaWhippedCream, creams, _vanillaWhippedCream},
            {ChocolateWhippedCream, creams, _chocolateWhippedCream}};
}
