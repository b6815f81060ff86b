/*
 * Draws numbers from one Mersenne Twister shared by the static methods, seeded on first use, and
 * from separate engines held by generator objects. A generator made without a seed takes one from
 * the shared engine, which moves the shared sequence on.
 */
#include "engine/Random.h"

#include <cmath>
#include <limits>
#include <random>

namespace engine {
namespace {
std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
} // namespace

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine()); }

float Random::Range(float min, float max) {
    if (max < min) {
        std::swap(min, max);
    }
    return min + (max - min) * std::generate_canonical<float, 24>(Engine());
}

int Random::Range(int min, int maxExclusive) {
    // Returns without a draw, so an empty or reversed range leaves the sequence where it was.
    if (maxExclusive <= min) {
        return min;
    }
    // The distribution includes both ends, hence the minus 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Engine());
}

} // namespace engine

namespace engine {

RandomGenerator::RandomGenerator(uint32_t seed) : _engine(seed) {}

RandomGenerator::RandomGenerator()
    : RandomGenerator(static_cast<uint32_t>(Random::Range(0, std::numeric_limits<int>::max()))) {}

float RandomGenerator::NextFloat() {
    // generate_canonical may round up to 1.0f; keep the draw below 1.
    float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(_engine);
    return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
}

int32_t RandomGenerator::NextNonNegative() {
    return std::uniform_int_distribution<int32_t>(0, std::numeric_limits<int32_t>::max())(_engine);
}

int32_t RandomGenerator::RangeInclusive(int32_t min, int32_t max) {
    // The distribution requires min <= max, so (5, 2) is drawn as 2 to 5.
    if (max < min) {
        std::swap(min, max);
    }
    return std::uniform_int_distribution<int32_t>(min, max)(_engine);
}

} // namespace engine
