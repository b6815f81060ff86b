#pragma once
#include <cstdint>

// Where the tutorial panel's arrow points; the panel sits on the opposite side of the step.
enum class TutorialPanelPointingDirection : int32_t {
    None = 0,
    Left = 1,
    Down = 2,
    Right = 3,
    Up = 4,
    DownRight = 5,
    UpLeft = 6,
};
