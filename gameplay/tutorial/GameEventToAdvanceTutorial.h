#pragma once
#include <cstdint>

// The game event a tutorial step waits for before it advances.
enum class GameEventToAdvanceTutorial : int32_t {
    None = 0,
    BeginDrag = 1,
    SuccessfulDrop = 2,
    CookableReady = 3,
    FoodPrepared = 4,
    RestaurantItemUpgradeFinished = 5,
};

