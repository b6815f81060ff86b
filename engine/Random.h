#pragma once
#include <cstdint>

namespace engine {

// The one random source of the game; tests seed it.
class Random {
public:
    static void InitState(uint32_t seed);
    static float value();                   // [0, 1)
    static float Range(float min, float max);  // [min, max]
    static int Range(int min, int maxExclusive);  // [min, max), min when the range is empty
};

} // namespace engine
