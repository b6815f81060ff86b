/*
 * Compares food sets regardless of the order of their names, and adds up their price and
 * experience through one shared lookup. Totals are not cached: each call reads the level's food
 * table again.
 */
#include "gameplay/kitchen/FoodSet.h"

#include <algorithm>

#include "engine/Log.h"
#include "state/GameplayStaticData.h"

bool FoodSet::Equals(const FoodSet* other) const {
    // State and size are compared first, so sets that differ there cost no copying or sorting.
    if (!other || other->FoodState != FoodState || other->Foods.size() != Foods.size()) {
        return false;
    }
    // Sorted copies: the names of a configuration's order are never reordered in place.
    std::vector<std::string> mine = Foods;
    std::vector<std::string> theirs = other->Foods;
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    // "bun, meat" equals "meat, bun", but "bun, bun, meat" differs from "bun, meat, meat" although
    // both hold three names.
    return mine == theirs;
}

void FoodSet::ResetToDefault(const std::vector<std::string>& defaultFoods) {
    Foods.clear();
    Foods.insert(Foods.end(), defaultFoods.begin(), defaultFoods.end());
}

namespace {
const GameplayStaticData::FoodStats* FindFood(const std::string& name) {
    const auto* food = GameplayStaticData::FoodData().Find(name);
    if (!food) {
        engine::Log::Error("The food \"" + name + "\" is not in the level's food table; it counts 0 coins and 0 XP");
    }
    return food;
}
} // namespace

int32_t FoodSet::GetTotalPrice() const {
    int32_t total = 0;
    for (const auto& name : Foods) {
        // A repeated name is looked up and added each time, so two foods priced 5 give 10.
        if (const auto* food = FindFood(name)) {
            total += food->Price;
        }
    }
    return total;
}

int32_t FoodSet::GetTotalXP() const {
    int32_t total = 0;
    for (const auto& name : Foods) {
        if (const auto* food = FindFood(name)) {
            total += food->XP;
        }
    }
    return total;
}
