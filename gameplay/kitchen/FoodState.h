#pragma once
#include <cstdint>

// How far a food set is along: raw, cooked, burnt, or a finished dish for a customer.
enum class FoodState : int32_t {
    Raw = 0,
    Cooked = 1,
    Burnt = 2,
    ReadyForCustomer = 3,
};
