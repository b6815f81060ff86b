#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/kitchen/FoodState.h"

// What a kitchen item carries and what an order asks for: food names with a state.
// Two sets are equal when their states are equal and their names, each sorted, are
// equal (repeated names count).
class FoodSet {
public:
    std::vector<std::string> Foods;
    ::FoodState FoodState = ::FoodState::Raw;

    FoodSet() = default;
    FoodSet(std::vector<std::string> foods, ::FoodState state) : Foods(std::move(foods)), FoodState(state) {}

    bool Equals(const FoodSet* other) const;
    bool Equals(const FoodSet& other) const { return Equals(&other); }

    // The sums of the names' prices and experience in the level's food table; a name
    // missing from it is logged and counts 0.
    int32_t GetTotalPrice() const;
    int32_t GetTotalXP() const;

    // The names become `defaultFoods`; the state stays.
    void ResetToDefault(const std::vector<std::string>& defaultFoods);
};
