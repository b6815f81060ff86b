#pragma once
#include <cstdint>

#include "engine/Math.h"

// What a customer leaving a spot hands the level, once the player has taken its money (or at
// once when it left none): whether every order was served, how many orders were, where its
// coins lay, and the money, tip and experience they bring.
struct CustomerRelease {
    int32_t SpotIndex = 0;
    bool IsServed = false;
    int32_t ServedOrdersCount = 0;
    engine::Vector3 MoneyPosition = engine::Vector3::Zero();
    int32_t Money = 0;
    int32_t Tip = 0;
    int32_t XP = 0;
};
