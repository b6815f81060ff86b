#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one random source of the game; tests seed it.
class Random {
public:
    static void InitState(uint32_t seed);
    static float value();                   // [0, 1)
    static float Range(float min, float max);  // [min, max]
    static int Range(int min, int maxExclusive);  // [min, max), min when the range is empty
};

// A generator of its own for a step that draws a sequence (a run's rewards). The draws are
// virtual so that a test can script them.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed);
    // Seeded from the game's random source, so seeding that repeats the sequence.
    RandomGenerator();
    virtual ~RandomGenerator() = default;

    virtual float NextFloat();                                       // [0, 1)
    virtual int32_t NextNonNegative();                               // [0, INT32_MAX]
    virtual int32_t RangeInclusive(int32_t min, int32_t max);        // [min, max]; a reversed range is read in order

private:
    std::mt19937 _engine;
};

} // namespace engine
