// The rewards a finished festival run gets: the milestone reached, the first-run help, the
// guaranteed raw materials and the weighted rolls, each draw scripted.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "festival/FoodFestivalFinishRunRewardsGenerator.h"
#include "festival/FoodFestivalManager.h"
#include "tests/festival/RewardsTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace Pelmora::Models;
using namespace rewardstest;
using Generator = FoodFestivalFinishRunRewardsGenerator;
using Type = FoodFestivalMilestoneRewardType;
using Rarity = FoodFestivalRawMaterialRarity;

namespace {

using Rewards = std::vector<std::pair<int32_t, int32_t>>;  // (id, count) in order

Rewards Entries(const FoodFestivalFinishRun& run) {
    Rewards out;
    for (const auto& entry : run.RawMaterialRewards.value_or(std::vector<FoodFestivalRawMaterialCount>{})) {
        out.emplace_back(entry.Id, entry.Count);
    }
    return out;
}

class RewardsGeneratorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        script = std::make_shared<ScriptedRandom::Script>();
        Generator::SetRandomFactory([this] {
            ++generatorsMade;
            auto random = std::make_unique<ScriptedRandom>(script);
            last = random.get();
            return random;
        });
    }

    // A run as the run manager builds it: an empty reward list and no coins or gems.
    static FoodFestivalFinishRun Run(int32_t served) {
        FoodFestivalFinishRun run;
        run.FestivalID = 7;
        run.ServedCustomers = served;
        run.RawMaterialRewards.emplace();
        return run;
    }

    std::shared_ptr<ScriptedRandom::Script> script;
    ScriptedRandom* last = nullptr;
    int generatorsMade = 0;
};

// The commons 1 and 2, the rare 3 and the epic 4.
std::vector<FoodFestivalRawMaterial> Materials() {
    return {RawMaterial(1, Rarity::Common), RawMaterial(2, Rarity::Common), RawMaterial(3, Rarity::Rare),
            RawMaterial(4, Rarity::Epic)};
}

TEST_F(RewardsGeneratorTest, TheLastMilestoneReachedDecidesTheTables) {
    // Each milestone gives one roll of a sure coin of its own amount.
    HoldFestival(Materials(), {Milestone(10, 1, {Reward(Type::Coin, 1.0f, 100, 100)}),
                               Milestone(20, 1, {Reward(Type::Coin, 1.0f, 200, 200)}),
                               Milestone(30, 1, {Reward(Type::Coin, 1.0f, 300, 300)})});
    struct Case {
        int32_t served;
        int32_t coins;
    };
    const Case cases[] = {{0, 0}, {9, 0}, {10, 100}, {19, 100}, {25, 200}, {30, 300}, {500, 300}};
    for (const Case& c : cases) {
        script->amounts = {c.coins};
        FoodFestivalFinishRun run = Run(c.served);
        Generator::GenerateRewards(run);
        EXPECT_EQ(run.CoinReward, c.coins) << "served " << c.served;
        EXPECT_EQ(run.GemReward, 0) << "served " << c.served;
        EXPECT_TRUE(Entries(run).empty()) << "served " << c.served;
    }
}

TEST_F(RewardsGeneratorTest, NoMilestoneReachedGivesNothingAndDrawsNothing) {
    HoldFestival(Materials(), {Milestone(10, 3, {Reward(Type::CommonRawMaterial, 1.0f, 1, 3)}, 1, 1)});
    FoodFestivalFinishRun run = Run(9);
    Generator::GenerateRewards(run);
    EXPECT_TRUE(run.RawMaterialRewards.has_value());
    EXPECT_TRUE(Entries(run).empty());
    EXPECT_EQ(run.CoinReward, 0);
    EXPECT_EQ(run.GemReward, 0);
    EXPECT_EQ(generatorsMade, 0);
}

TEST_F(RewardsGeneratorTest, TheFirstRunAfterTheFirstDishGivesTheSecondDishsRecipe) {
    const std::vector<FoodFestivalDish> dishes = {Dish(1, {{1, 1}}), Dish(2, {{3, 2}, {4, 1}}), Dish(3, {{2, 5}})};
    struct Case {
        const char* name;
        std::vector<int32_t> made;
        std::vector<FoodFestivalRawMaterialCount> inventory;
        int32_t served;
        bool help;
    };
    const Case cases[] = {
        {"all held at zero", {1}, {{1, 0}, {2, 0}}, 25, true},
        {"an empty inventory", {1}, {}, 10, true},
        {"a held raw material", {1}, {{1, 0}, {2, 1}}, 25, false},
        {"no dish made", {}, {}, 25, false},
        {"two dishes made", {1, 3}, {}, 25, false},
    };
    HoldFestival(Materials(), {Milestone(10, 2, {Reward(Type::Coin, 1.0f, 50, 50), Reward(Type::Gem, 0.0f, 1, 1)}),
                               Milestone(20, 2, {Reward(Type::Coin, 0.5f, 70, 70), Reward(Type::Gem, 0.5f, 3, 3)})},
             dishes);
    for (const Case& c : cases) {
        FoodFestivalManager::MadeDishesIds = c.made;
        FoodFestivalManager::RawMaterialsRemainingCount = c.inventory;
        script->floats = {0.1f, 0.9f};
        script->amounts = {70, 3};
        FoodFestivalFinishRun run = Run(c.served);
        Generator::GenerateRewards(run);
        if (c.help) {
            EXPECT_EQ(Entries(run), (Rewards{{3, 2}, {4, 1}})) << c.name;
            EXPECT_EQ(run.CoinReward, 0) << c.name;
            EXPECT_EQ(run.GemReward, 0) << c.name;
        } else {
            EXPECT_TRUE(Entries(run).empty()) << c.name;
            EXPECT_EQ(run.CoinReward, 70) << c.name;
            EXPECT_EQ(run.GemReward, 3) << c.name;
        }
    }
    // The help comes only with a milestone reached.
    FoodFestivalManager::MadeDishesIds = {1};
    FoodFestivalManager::RawMaterialsRemainingCount = {};
    FoodFestivalFinishRun notReached = Run(9);
    Generator::GenerateRewards(notReached);
    EXPECT_TRUE(Entries(notReached).empty());
}

TEST_F(RewardsGeneratorTest, AFestivalOfOneDishGivesTheMilestonesRewardsToTheFirstRun) {
    HoldFestival(Materials(), {Milestone(10, 1, {Reward(Type::Coin, 1.0f, 40, 40)})}, {Dish(1, {{1, 1}})});
    FoodFestivalManager::MadeDishesIds = {1};
    script->amounts = {40};
    FoodFestivalFinishRun run = Run(12);
    Generator::GenerateRewards(run);
    EXPECT_TRUE(Entries(run).empty());
    EXPECT_EQ(run.CoinReward, 40);
}

TEST_F(RewardsGeneratorTest, GuaranteedRareAndEpicComeFirstThenTheCountedRolls) {
    // Two commons so that the three common rolls can be told apart; every roll picks a common.
    HoldFestival(Materials(), {Milestone(10, 5, {Reward(Type::CommonRawMaterial, 1.0f, 2, 6)}, 1, 1)});
    script->floats = {0.5f};
    // The order keys: rare [3], epic [4], then per common roll [1, 2]: 2 first, 1 first, 2 first.
    script->keys = {0, 0, 9, 1, 1, 9, 9, 1};
    // Amounts: the rare's 1, the epic's 1, then each common roll's.
    script->amounts = {1, 1, 5, 3, 4};
    FoodFestivalFinishRun run = Run(10);
    Generator::GenerateRewards(run);
    // The third common roll finds both commons given and adds its 4 to the first in its
    // order (2).
    EXPECT_EQ(Entries(run), (Rewards{{3, 1}, {4, 1}, {2, 9}, {1, 3}}));
    EXPECT_EQ(generatorsMade, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->floatsTaken(), 3u);
}

TEST_F(RewardsGeneratorTest, TwoCommonsAndThreeCommonRollsNeverRepeatAnId) {
    HoldFestival({RawMaterial(1, Rarity::Common), RawMaterial(2, Rarity::Common)},
                 {Milestone(10, 3, {Reward(Type::CommonRawMaterial, 1.0f, 1, 3)})});
    struct Case {
        const char* name;
        std::vector<int32_t> keys;  // two per roll: material 1's, then 2's
        Rewards expected;
    };
    const Case cases[] = {
        // The rolls' amounts are 2, 3 and 1; the third roll adds its 1 to the first in its order.
        {"1 first each time", {0, 5, 0, 5, 0, 5}, {{1, 3}, {2, 3}}},
        {"2 first each time", {5, 0, 5, 0, 5, 0}, {{2, 3}, {1, 3}}},
        {"equal keys keep the config order", {3, 3, 3, 3, 3, 3}, {{1, 3}, {2, 3}}},
        {"third roll ordered 2 first", {0, 5, 0, 5, 5, 0}, {{1, 2}, {2, 4}}},
    };
    for (const Case& c : cases) {
        script->keys = c.keys;
        script->amounts = {2, 3, 1};
        FoodFestivalFinishRun run = Run(10);
        Generator::GenerateRewards(run);
        EXPECT_EQ(Entries(run), c.expected) << c.name;
    }
}

TEST_F(RewardsGeneratorTest, TheWalkSubtractsEachChanceOnFloat32AndAMissStillCounts) {
    // Chances 0.3 and 0.3 (the gem's 0 is skipped): below 0.3 the coin, below 0.6 the rare,
    // beyond nothing, and that roll counts all the same.
    HoldFestival(Materials(), {Milestone(1, 1, {Reward(Type::Coin, 0.3f, 10, 10), Reward(Type::Gem, 0.0f, 1, 1),
                                                Reward(Type::RareRawMaterial, 0.3f, 2, 2)})});
    struct Case {
        float r;
        int32_t coins;
        Rewards rewards;
    };
    const Case cases[] = {{0.0f, 10, {}},      {0.29f, 10, {}},      {0.3f, 0, {{3, 2}}},
                          {0.59f, 0, {{3, 2}}}, {0.7f, 0, {}},        {0.9999999f, 0, {}}};
    for (const Case& c : cases) {
        script->floats = {c.r};
        script->amounts = {c.coins ? c.coins : 2};
        FoodFestivalFinishRun run = Run(1);
        Generator::GenerateRewards(run);
        EXPECT_EQ(run.CoinReward, c.coins) << "r " << c.r;
        EXPECT_EQ(run.GemReward, 0) << "r " << c.r;
        EXPECT_EQ(Entries(run), c.rewards) << "r " << c.r;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->floatsTaken(), 1u) << "r " << c.r;
    }
}

TEST_F(RewardsGeneratorTest, ASecondCoinOrGemPickIsRolledAgain) {
    HoldFestival(Materials(), {Milestone(1, 3, {Reward(Type::Coin, 0.5f, 10, 20), Reward(Type::Gem, 0.0f, 1, 1),
                                                Reward(Type::CommonRawMaterial, 0.5f, 1, 3)})});
    // Coin, coin again (rolled again), common, coin again (rolled again), common.
    script->floats = {0.1f, 0.2f, 0.6f, 0.4f, 0.9f};
    script->keys = {0, 1, 0, 1};
    script->amounts = {17, 2, 3};
    FoodFestivalFinishRun run = Run(1);
    Generator::GenerateRewards(run);
    EXPECT_EQ(run.CoinReward, 17);
    EXPECT_EQ(run.GemReward, 0);
    EXPECT_EQ(Entries(run), (Rewards{{1, 2}, {2, 3}}));
    EXPECT_EQ(last->floatsTaken(), 5u);
    EXPECT_TRUE(LogLinesAmong({Generator::RepeatedRollsLog}).empty());
}

TEST_F(RewardsGeneratorTest, RepeatedPicksOfAGivenCoinEndAfterTheBoundAsRollsOfNothing) {
    // The only non-zero chance picks the coin: after it is given every later roll would
    // pick it again without end.
    HoldFestival(Materials(), {Milestone(1, 3, {Reward(Type::Coin, 1.0f, 5, 5), Reward(Type::Gem, 0.0f, 1, 1)})});
    script->floats = {0.5f};
    script->amounts = {5};
    FoodFestivalFinishRun run = Run(1);
    Generator::GenerateRewards(run);
    EXPECT_EQ(run.CoinReward, 5);
    EXPECT_EQ(run.GemReward, 0);
    // One counted coin, then two rolls each ended by the bound.
    EXPECT_EQ(last->floatsTaken(), 1u + 2u * Generator::MaxRepeatedRolls);
    EXPECT_EQ(LogLinesAmong({Generator::RepeatedRollsLog}).size(), 2u);
}

TEST_F(RewardsGeneratorTest, AGemGivenAtZeroCanBeGivenAgain) {
    // A gem amount of 0 leaves the gem unset: the next gem pick counts again.
    HoldFestival(Materials(), {Milestone(1, 2, {Reward(Type::Gem, 1.0f, 0, 4)})});
    script->floats = {0.5f};
    script->amounts = {0, 4};
    FoodFestivalFinishRun run = Run(1);
    Generator::GenerateRewards(run);
    EXPECT_EQ(run.GemReward, 4);
    EXPECT_EQ(last->floatsTaken(), 2u);
}

TEST_F(RewardsGeneratorTest, ARarityWithoutRawMaterialsGivesNothingAndTheRollCounts) {
    // No epic raw material: the guaranteed epic and the epic roll give nothing, logged.
    HoldFestival({RawMaterial(1, Rarity::Common), RawMaterial(3, Rarity::Rare)},
                 {Milestone(1, 3, {Reward(Type::EpicRawMaterial, 1.0f, 1, 1)}, 0, 1)});
    script->floats = {0.5f};
    FoodFestivalFinishRun run = Run(1);
    Generator::GenerateRewards(run);
    EXPECT_TRUE(Entries(run).empty());
    EXPECT_EQ(last->floatsTaken(), 2u);
    EXPECT_EQ(LogLinesAmong({Generator::NoCandidateLog}).size(), 3u);
}

TEST_F(RewardsGeneratorTest, WithoutAHeldFestivalTheRunGetsNoRewards) {
    FoodFestivalManager::FoodFestivalData.reset();
    FoodFestivalFinishRun run = Run(100);
    run.RawMaterialRewards.reset();
    Generator::GenerateRewards(run);
    ASSERT_TRUE(run.RawMaterialRewards.has_value());
    EXPECT_TRUE(run.RawMaterialRewards->empty());
    EXPECT_EQ(run.CoinReward, 0);
    EXPECT_EQ(generatorsMade, 0);
}

TEST_F(RewardsGeneratorTest, EachRunsRewardsGetANewGenerator) {
    HoldFestival(Materials(), {Milestone(1, 1, {Reward(Type::Coin, 1.0f, 1, 1)})});
    for (int i = 0; i < 3; ++i) {
        FoodFestivalFinishRun run = Run(1);
        Generator::GenerateRewards(run);
    }
    EXPECT_EQ(generatorsMade, 3);
}

// The real generator: draws uniform as described.
class RewardsGeneratorDrawsTest : public testsupport::EngineTest {};

TEST_F(RewardsGeneratorDrawsTest, HalfTheRollsGiveCommonsAndTheZeroChanceGemNever) {
    engine::Random::InitState(1234);
    HoldFestival(Materials(), {Milestone(1, 1, {Reward(Type::Coin, 0.5f, 10, 20), Reward(Type::Gem, 0.0f, 1, 1),
                                                Reward(Type::CommonRawMaterial, 0.5f, 1, 3)})});
    constexpr int Runs = 4000;
    int commons = 0;
    std::map<int32_t, int> coinAmounts;
    std::map<int32_t, int> commonIds;
    for (int i = 0; i < Runs; ++i) {
        FoodFestivalFinishRun run;
        run.ServedCustomers = 1;
        run.RawMaterialRewards.emplace();
        Generator::GenerateRewards(run);
        EXPECT_EQ(run.GemReward, 0);
        if (!run.RawMaterialRewards->empty()) {
            ++commons;
            ASSERT_EQ(run.RawMaterialRewards->size(), 1u);
            const auto& entry = run.RawMaterialRewards->front();
            EXPECT_GE(entry.Count, 1);
            EXPECT_LE(entry.Count, 3);
            ++commonIds[entry.Id];
            EXPECT_EQ(run.CoinReward, 0);
        } else {
            EXPECT_GE(run.CoinReward, 10);
            EXPECT_LE(run.CoinReward, 20);
            ++coinAmounts[run.CoinReward];
        }
    }
    EXPECT_NEAR(static_cast<double>(commons) / Runs, 0.5, 0.05);
    // Both ends of the amounts are reached, and both commons are picked.
    EXPECT_EQ(coinAmounts.size(), 11u);
    EXPECT_EQ(commonIds.size(), 2u);
    EXPECT_NEAR(static_cast<double>(commonIds[1]) / commons, 0.5, 0.06);
}

TEST(RandomGenerator, FloatsStayBelowOneAndRangesIncludeBothEnds) {
    engine::RandomGenerator random(99);
    std::map<int32_t, int> seen;
    for (int i = 0; i < 20000; ++i) {
        const float r = random.NextFloat();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ++seen[random.RangeInclusive(3, 1)];
        ASSERT_GE(random.NextNonNegative(), 0);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 3);
    EXPECT_EQ(random.RangeInclusive(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max());
}

} // namespace
