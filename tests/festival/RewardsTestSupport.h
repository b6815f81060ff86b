#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Models/FoodFestival.h"
#include "engine/Random.h"

namespace rewardstest {

// Draws taken from scripts, so that a test decides every roll. A script that runs out
// repeats its last value (a test of the repeated-roll bound leans on it); an empty script
// gives 0 for floats and order keys and the range's low end for amounts. Counts every draw.
class ScriptedRandom : public engine::RandomGenerator {
public:
    struct Script {
        std::vector<float> floats;
        std::vector<int32_t> keys;      // the order keys of raw-material candidates
        std::vector<int32_t> amounts;   // uniform integers, returned as they are
    };
    explicit ScriptedRandom(std::shared_ptr<Script> script) : engine::RandomGenerator(0), _script(std::move(script)) {}

    float NextFloat() override { return Take(_script->floats, _floatsTaken, 0.0f); }
    int32_t NextNonNegative() override { return Take(_script->keys, _keysTaken, 0); }
    int32_t RangeInclusive(int32_t min, int32_t) override { return Take(_script->amounts, _amountsTaken, min); }

    size_t floatsTaken() const { return _floatsTaken; }

private:
    template <class T> static T Take(const std::vector<T>& values, size_t& taken, T fallback) {
        const size_t at = taken++;
        if (values.empty()) return fallback;
        return values[std::min(at, values.size() - 1)];
    }
    std::shared_ptr<Script> _script;
    size_t _floatsTaken = 0;
    size_t _keysTaken = 0;
    size_t _amountsTaken = 0;
};

// Builders of a held festival's parts.
Pelmora::Models::FoodFestivalRawMaterial RawMaterial(int32_t id, Pelmora::Models::FoodFestivalRawMaterialRarity rarity,
                                                     int32_t capacity = 100, const char* name = "");
Pelmora::Models::FoodFestivalMilestoneReward Reward(Pelmora::Models::FoodFestivalMilestoneRewardType type, float chance,
                                                    int32_t min, int32_t max);
Pelmora::Models::FoodFestivalMilestone Milestone(int32_t required, int32_t rewardsCount,
                                                 std::vector<Pelmora::Models::FoodFestivalMilestoneReward> rewards,
                                                 int32_t guaranteedRare = 0, int32_t guaranteedEpic = 0);
Pelmora::Models::FoodFestivalDish Dish(int32_t id, std::vector<Pelmora::Models::FoodFestivalRawMaterialCount> needs);

// A festival of the stage with these parts, held by FoodFestivalManager.
void HoldFestival(std::vector<Pelmora::Models::FoodFestivalRawMaterial> rawMaterials,
                  std::vector<Pelmora::Models::FoodFestivalMilestone> milestones,
                  std::vector<Pelmora::Models::FoodFestivalDish> dishes = {},
                  Pelmora::Models::Stage stage = Pelmora::Models::Stage::Tarvashi);

} // namespace rewardstest
