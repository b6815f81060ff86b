#pragma once
#include <cstdint>

// The game event that sends a tutorial step back to the one before.
enum class GameEventToBacktrackTutorial : int32_t {
    None = 0,
    FailedDrop = 1,
};
