#pragma once
#include <cstdint>

// Where a spot's customer walks: local x positions of the figure and the number of
// walking steps in and out.
struct CustomerSkinMovementData {
    float IntroStartX = 0;
    int32_t IntroSteps = 0;
    float SpotX = 0;
    float OutroEndX = 0;
    int32_t OutroSteps = 0;
};
