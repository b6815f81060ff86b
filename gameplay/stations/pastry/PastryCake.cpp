/*
 * Lists the cake's topping rules: each fruit names only itself, while both creams name the pair,
 * so fruits combine but creams do not.
 */
#include "gameplay/stations/pastry/PastryCake.h"

std::vector<AssemblyZone::Rule> PastryCake::Rules() const {
    const std::vector<std::string> creams = {VanillaWhippedCream, ChocolateWhippedCream};
    return {{Cherry, {Cherry}, _cherry},
            {Kiwi, {Kiwi}, _kiwi},
            {Strawberry, {Strawberry}, _strawberry},
            {VanillaWhippedCream, creams, _vanillaWhippedCream},
            {ChocolateWhippedCream, creams, _chocolateWhippedCream}};
}
