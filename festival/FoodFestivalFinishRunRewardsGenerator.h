#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "Models/FoodFestivalFinishRun.h"
#include "Models/FoodFestivalRawMaterialRarity.h"
#include "engine/Random.h"

// Decides a finished run's rewards from the held festival's milestones: the best milestone
// the served customers reached gives its guaranteed rare and epic raw materials and a number
// of weighted rolls of coins, gems or raw materials of a rarity. The client decides them;
// the run's action carries them to the server as they are.
class FoodFestivalFinishRunRewardsGenerator {
public:
    // Picks of a coin or gem already given are rolled again; this many in a row end the roll
    // with nothing, so a milestone whose chances can only pick those still finishes.
    static constexpr int32_t MaxRepeatedRolls = 100;
    static constexpr const char* RepeatedRollsLog =
        "FoodFestivalFinishRunRewardsGenerator: too many repeated rolls, the roll gives nothing";
    static constexpr const char* NoCandidateLog =
        "FoodFestivalFinishRunRewardsGenerator: no raw material of the rarity, the roll gives nothing";

    // Fills the run's `RawMaterialRewards`, `CoinReward` and `GemReward` in place.
    static void GenerateRewards(Pelmora::Models::FoodFestivalFinishRun& run);
    // One raw material of the rarity, in random order, not yet in the run's rewards gets
    // [minAmount, maxAmount]; when all are there the first in that order gets more.
    static void GenerateRawMaterialReward(Pelmora::Models::FoodFestivalFinishRun& run,
                                          Pelmora::Models::FoodFestivalRawMaterialRarity rarity,
                                          int32_t minAmount, int32_t maxAmount);

    // Makes the generator of each run's rewards; empty: one seeded from engine::Random.
    using RandomFactory = std::function<std::unique_ptr<engine::RandomGenerator>()>;
    static void SetRandomFactory(RandomFactory factory);

    static void ResetStatics();

private:
    static engine::RandomGenerator& Generator();
    static void NewGenerator();

    static inline std::unique_ptr<engine::RandomGenerator> _random;
    static inline RandomFactory _randomFactory;
};
