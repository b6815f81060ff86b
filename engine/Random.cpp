#include "engine/Random.h"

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
    if (maxExclusive <= min) {
        return min;
    }
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Engine());
}

} // namespace engine
