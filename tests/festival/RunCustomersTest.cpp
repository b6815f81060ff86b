// The festival run's generated customers and what leaving customers bring: pauses and
// orders drawn from the difficulty level, bonus seconds, and the difficulty's steps.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "festival/FoodFestivalGameplayCustomerCreator.h"
#include "festival/FoodFestivalGameplayHeaderManager.h"
#include "festival/FoodFestivalGameplayManager.h"
#include "festival/FoodFestivalManager.h"
#include "tests/festival/RunTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;
using Creator = FoodFestivalGameplayCustomerCreator;

// Keeps the times and bonuses fixed, so that a test varies only the pause chance, the pause
// interval and the tier combinations.
FoodFestivalDifficultyLevel Difficulty(float delayChance, std::vector<int32_t> delayInterval = {2, 5},
                                       std::vector<std::vector<int32_t>> combinations = {{1}}) {
    FoodFestivalDifficultyLevel level;
    level.OrderTierCombinations = std::move(combinations);
    level.CustomerTime = 25;
    level.TipMaxSeconds = 8;
    // Bonus seconds by orders served: a customer who leaves after one order brings 2, after two 4,
    // after three or more 7. A fully served customer brings the last entry whatever the number of
    // orders.
    level.CustomerServedBonusTimes = std::vector<float>{2, 4, 7};
    level.DelayVsCustomerChance = delayChance;
    level.DelayCustomerTimeInterval = std::move(delayInterval);
    return level;
}

// Each entry is a tier number and its possible orders, and each order is a list of ingredients.
// Combinations name tiers by this number, not by position, so 3 means the second entry here.
const std::vector<FoodFestivalOrderTier> Tiers = {
    {1, std::vector<std::vector<std::string>>{{"Fries"}, {"Bread", "HotDog"}}},
    {3, std::vector<std::vector<std::string>>{{"Bread", "Tarvash", "Ketchup"}}},
    {1, std::vector<std::vector<std::string>>{{"Drink"}}}, // a second tier 1: never used
};

class RunCustomersTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Several tests need every possible outcome to turn up within a few hundred draws, so the
        // engine's random state is seeded the same before each one.
        Random::InitState(20261228);
    }
};

TEST_F(RunCustomersTest, PausesAndCustomersFollowTheDelayChanceWithAtMostThreePausesInARow) {
    struct Case {
        const char* name;
        float chance;
        int draws;
        // 'P' a pause, 'C' a customer; empty: only the counts are checked.
        std::string pattern;
        bool anyPause;
        bool anyCustomer;
    };
    // At chance 1.0 only the limit on pauses lets a customer through: three pauses, a forced
    // customer, then the count begins anew, so 12 draws make three rounds of PPPC. The other
    // chances check no exact sequence.
    const Case cases[] = {
        {"always a pause", 1.0f, 12, "PPPCPPPCPPPC", true, true},
        {"never a pause", 0.0f, 200, "", false, true},
        {"half the time", 0.5f, 400, "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The history is static and outlasts a case. Pauses left from the case before would shift
        // the expected pattern.
        Creator::ResetStatics();
        std::string drawn;
        for (int i = 0; i < c.draws; ++i) {
            drawn += Creator::CreateCustomer(Difficulty(c.chance), Tiers).IsDelay ? 'P' : 'C';
        }
        if (!std::string(c.pattern).empty()) {
            EXPECT_EQ(drawn, c.pattern);
        }
        EXPECT_EQ(drawn.find('P') != std::string::npos, c.anyPause);
        EXPECT_EQ(drawn.find('C') != std::string::npos, c.anyCustomer);
        // Checked for each chance. At 0.5 four pauses in a row would start at one draw in sixteen
        // without the limit, so 400 draws would almost surely show them.
        EXPECT_EQ(drawn.find("PPPP"), std::string::npos);
    }
}

TEST_F(RunCustomersTest, ThePauseRuleLooksBackIntoThePreviousRun) {
    // Fills the history with pauses, so that the next draw must be a customer even at chance 1.0.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Creator::CreateCustomer(Difficulty(1.0f), Tiers).IsDelay);
    }
    EXPECT_TRUE(Creator::IsLastThreeCustomersAllDelay());
    // A new run begins: the history is the process's, not the run's.
    EXPECT_FALSE(Creator::CreateCustomer(Difficulty(1.0f), Tiers).IsDelay);
    // The last three are now pause, pause, customer, so pauses are allowed again.
    EXPECT_FALSE(Creator::IsLastThreeCustomersAllDelay());
}

TEST_F(RunCustomersTest, APauseLastsAWholeNumberOfSecondsWithinItsInterval) {
    struct Case {
        std::vector<int32_t> interval;
        std::set<float> lengths;
    };
    // Both ends of an interval can be drawn: {2, 5} gives four lengths, {3, 3} just one, and {0,
    // 1} includes a pause of no length.
    const Case cases[] = {{{2, 5}, {2, 3, 4, 5}}, {{3, 3}, {3}}, {{0, 1}, {0, 1}}};
    for (const auto& c : cases) {
        Creator::ResetStatics();
        std::set<float> seen;
        for (int i = 0; i < 300; ++i) {
            const Customer pause = Creator::CreateCustomer(Difficulty(1.0f, c.interval), Tiers);
            // Even at chance 1.0 every fourth draw is a customer, so 300 draws leave 225 pauses to
            // cover at most four lengths.
            if (pause.IsDelay) {
                seen.insert(pause.Time);
                EXPECT_TRUE(pause.Orders.empty());
                EXPECT_FLOAT_EQ(pause.TipMaxSeconds, 0);
            }
        }
        // Comparing whole sets finds both a length that never came up and one outside the interval
        // or with a fraction.
        EXPECT_EQ(seen, c.lengths) << c.interval[0] << ".." << c.interval[1];
    }
}

TEST_F(RunCustomersTest, ACustomerOrdersOneDishPerTierOfTheDrawnCombinationInItsOrder) {
    std::set<std::vector<std::string>> firstOrders;
    bool sameTierOneOrderTwice = false;
    std::set<size_t> combinationsSeen;
    for (int i = 0; i < 200; ++i) {
        // Chance 0 rules out pauses. The two combinations differ in length, so the number of
        // orders, 3 or 1, tells which was drawn.
        const Customer customer = Creator::CreateCustomer(Difficulty(0, {2, 5}, {{1, 1, 3}, {3}}), Tiers);
        ASSERT_FALSE(customer.IsDelay);
        EXPECT_FLOAT_EQ(customer.Time, 25);
        EXPECT_FLOAT_EQ(customer.TipMaxSeconds, 8);
        combinationsSeen.insert(customer.Orders.size());
        const std::vector<std::string> tarvash{"Bread", "Tarvash", "Ketchup"};
        if (customer.Orders.size() == 1) {
            EXPECT_EQ(customer.Orders[0], tarvash);
            continue;
        }
        ASSERT_EQ(customer.Orders.size(), 3u);
        for (int k = 0; k < 2; ++k) {
            // The first tier 1 of the list; the second one's drink is never ordered.
            EXPECT_TRUE(customer.Orders[k] == std::vector<std::string>{"Fries"} ||
                        customer.Orders[k] == (std::vector<std::string>{"Bread", "HotDog"}));
            firstOrders.insert(customer.Orders[k]);
        }
        // If the second draw from tier 1 left out the first one's order, the two would never be
        // equal; one equal pair in 200 customers is enough to show otherwise.
        sameTierOneOrderTwice = sameTierOneOrderTwice || customer.Orders[0] == customer.Orders[1];
        // Tier 3 stands last in {1, 1, 3}, so its order must come last too.
        EXPECT_EQ(customer.Orders[2], tarvash);
    }
    EXPECT_EQ(firstOrders.size(), 2u) << "both tier-1 orders are drawn";
    EXPECT_TRUE(sameTierOneOrderTwice) << "two independent draws from one tier";
    EXPECT_EQ(combinationsSeen, (std::set<size_t>{1, 3})) << "both combinations are drawn";
}

TEST_F(RunCustomersTest, AFreshProcessHasNoHistoryAndNoRunInPlay) {
    // Leaves three pauses in the history, which ResetAll must clear along with the flag set below.
    for (int i = 0; i < 3; ++i) {
        Creator::CreateCustomer(Difficulty(1.0f), Tiers);
    }
    FoodFestivalGameplayManager::IsInGameplay = true;
    Runtime::ResetAll();
    EXPECT_FALSE(Creator::IsLastThreeCustomersAllDelay());
    // With the old history this draw would be forced to be a customer, so a pause shows that the
    // history is gone.
    EXPECT_TRUE(Creator::CreateCustomer(Difficulty(1.0f), Tiers).IsDelay);
    EXPECT_FALSE(FoodFestivalGameplayManager::IsInGameplay);
    EXPECT_EQ(FoodFestivalGameplayManager::Instance, nullptr);
}

// Draws given in advance: every float draw, then every integer draw, in order.
class ScriptedRandom : public RandomGenerator {
public:
    ScriptedRandom(std::vector<float> floats, std::vector<int32_t> ints)
        : RandomGenerator(1), _floats(std::move(floats)), _ints(std::move(ints)) {}
    // at() throws when the list is used up, so a draw more than the script foresees fails the test
    // instead of repeating a value.
    float NextFloat() override { return _floats.at(_nextFloat++); }
    int32_t RangeInclusive(int32_t min, int32_t max) override {
        const int32_t value = _ints.at(_nextInt++);
        // The scripted value must lie in the range asked for, ends included, so the script also
        // checks the bounds the creator passes. Values left over at the end are not noticed.
        EXPECT_GE(value, min);
        EXPECT_LE(value, max);
        return value;
    }

private:
    std::vector<float> _floats;
    std::vector<int32_t> _ints;
    size_t _nextFloat = 0;
    size_t _nextInt = 0;
};

TEST_F(RunCustomersTest, EachCustomerIsDrawnWithAGeneratorOfItsOwn) {
    int made = 0;
    Creator::SetRandomFactory([&made]() -> std::unique_ptr<RandomGenerator> {
        ++made;
        // A draw just below the chance makes a pause of the interval's top; at the chance, a
        // customer of the second combination.
        if (made == 1) {
            return std::make_unique<ScriptedRandom>(std::vector<float>{0.2999f}, std::vector<int32_t>{5});
        }
        // The comparison with the chance is strict, so 0.3 against 0.3 is no pause. The integer 1
        // then picks the combination {3} at index 1, and 0 picks the only order of tier 3.
        return std::make_unique<ScriptedRandom>(std::vector<float>{0.3f}, std::vector<int32_t>{1, 0});
    });
    const Customer pause = Creator::CreateCustomer(Difficulty(0.3f, {2, 5}, {{1}, {3}}), Tiers);
    EXPECT_TRUE(pause.IsDelay);
    EXPECT_FLOAT_EQ(pause.Time, 5);
    const Customer customer = Creator::CreateCustomer(Difficulty(0.3f, {2, 5}, {{1}, {3}}), Tiers);
    EXPECT_FALSE(customer.IsDelay);
    EXPECT_EQ(customer.Orders, (std::vector<std::vector<std::string>>{{"Bread", "Tarvash", "Ketchup"}}));
    // The customer took three draws and the pause two, yet the factory ran just once for each call
    // of CreateCustomer.
    EXPECT_EQ(made, 2);
}

// The run manager with a header (no particles: bonuses land at once) and no spots.
class RunBonusTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeRun();
    }
    // A fresh run's manager and header.
    void MakeRun() {
        // The festival is static, so a new copy here also drops the difficulty levels that an
        // earlier Start wrote into it.
        FoodFestivalManager::FoodFestivalData = runtest::TarvashiFestival();
        auto* object = GameObject::Create("Run");
        auto* headerObject = GameObject::Create("Header", object);
        header = headerObject->AddComponent<FoodFestivalGameplayHeaderManager>();
        header->_timer = GameObject::Create("Timer", headerObject)->AddComponent<GameplayHeaderTimer>();
        header->_servedCustomersText = GameObject::Create("Served", headerObject)->AddComponent<Text>();
        manager = object->AddComponent<FoodFestivalGameplayManager>();
        manager->_headerManager = header;
        // The timer, the text and the header are all connected before this frame runs, so the
        // components find them in it.
        driver.Step();
    }
    void Start(const std::vector<FoodFestivalDifficultyLevel>& levels) {
        FoodFestivalManager::FoodFestivalData->FoodFestivalConfig->DifficultyLevels = levels;
        // On a fresh manager, which has no level yet, this step enters the first level of the
        // list. Start therefore belongs after MakeRun, and the levels must be written before this
        // call.
        manager->IncreaseDifficultyLevel();
        // The clock starts at 100 seconds, the base of the totals the tests expect.
        header->Initialize(100, *FoodFestivalManager::FoodFestivalData->FoodFestivalConfig->Milestones);
    }
    FoodFestivalGameplayHeaderManager* header = nullptr;
    FoodFestivalGameplayManager* manager = nullptr;
};

TEST_F(RunBonusTest, ALeavingCustomerBringsTheBonusOfTheirServedOrders) {
    struct Case {
        const char* name;
        bool served;
        int32_t servedOrders;
        int32_t tip;
        int32_t seconds;
        int32_t countedOnBar;
    };
    // With bonuses {2, 4, 7} and a tip time of 3, a served customer brings the last entry, 7, and
    // a tip makes it 7 + 3 = 10. One who leaves gets the entry for the orders served, held at the
    // last: five orders still bring 7, none bring 0.
    const Case cases[] = {
        {"served", true, 2, 0, 7, 1},
        {"served with a tip", true, 2, 1, 10, 1},
        {"left after one order", false, 1, 0, 2, 0},
        {"left after two orders", false, 2, 0, 4, 0},
        {"left after five orders", false, 5, 0, 7, 0},
        {"left with nothing", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FoodFestivalDifficultyLevel level = Difficulty(0);
        level.CustomerServedBonusTipTime = 3;
        // Out of reach for a single customer, so the level and its bonuses stay the same through
        // the case.
        level.RequiredCustomersToBeServedToLevelUp = 99;
        Start({level});
        manager->OnCustomerReleased(
            {.IsServed = c.served, .ServedOrdersCount = c.servedOrders, .Money = 30, .Tip = c.tip, .XP = 5});
        EXPECT_EQ(header->TotalTime(), 100 + c.seconds);
        EXPECT_EQ(manager->servedCustomerCount(), c.served ? 1 : 0);
        EXPECT_EQ(manager->notServedCustomerCount(), c.served ? 0 : 1);
        EXPECT_EQ(header->servedCustomerCount(), c.countedOnBar);
        // Time, counts and level carry over within a run, so each case hands a new one to the
        // next.
        MakeRun();
    }
}

TEST_F(RunBonusTest, AServedCustomerWhoseBonusIsZeroCountsForTheRunButNotOnTheBar) {
    FoodFestivalDifficultyLevel level = Difficulty(0);
    // The only entry is 0, so the last entry, which a served customer brings, is 0 as well.
    level.CustomerServedBonusTimes = std::vector<float>{0};
    level.RequiredCustomersToBeServedToLevelUp = 99;
    Start({level});
    manager->OnCustomerReleased({.IsServed = true, .ServedOrdersCount = 1, .Money = 30});
    EXPECT_EQ(manager->servedCustomerCount(), 1);
    // The bar counts a customer together with the bonus seconds, and here there are none to bring;
    // the manager counts the customer regardless.
    EXPECT_EQ(header->servedCustomerCount(), 0);
    EXPECT_EQ(header->_servedCustomersText->text, "0");
    EXPECT_EQ(header->TotalTime(), 100);
}

TEST_F(RunBonusTest, TheDifficultyStepsAfterItsServedCustomersByItsOwnNumber) {
    auto level = [](int32_t number) {
        FoodFestivalDifficultyLevel l = Difficulty(0);
        l.Level = number;
        l.RequiredCustomersToBeServedToLevelUp = 5;
        return l;
    };
    struct Case {
        const char* name;
        std::vector<int32_t> numbers;
        // The level in force after each of four steps (five served customers each).
        std::vector<int32_t> after;
    };
    // The level's own number plus one serves as the next position in the list. From 0 the step
    // goes to position 1, which holds level 2 in {0, 2}; from 2 it would be position 3, past the
    // end, so the level stays. From -3 it would be -2, which leads to the first entry again.
    const Case cases[] = {
        {"0, 1, 2: the last stays", {0, 1, 2}, {1, 2, 2, 2}},
        {"0, then 2: no step beyond", {0, 2}, {2, 2, 2, 2}},
        {"a single level", {0}, {0, 0, 0, 0}},
        {"a negative number starts again at the first", {-3, 1}, {-3, -3, -3, -3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FoodFestivalDifficultyLevel> levels;
        for (int32_t n : c.numbers) {
            levels.push_back(level(n));
        }
        Start(levels);
        ASSERT_TRUE(manager->currentDifficultyLevel());
        // The first level is chosen by its place, whatever its number, so a run can begin at -3.
        EXPECT_EQ(manager->currentDifficultyLevel()->Level, c.numbers[0]);
        std::vector<int32_t> after;
        for (size_t step = 0; step < c.after.size(); ++step) {
            for (int served = 1; served <= 5; ++served) {
                // Unserved customers do not count toward the step.
                manager->OnCustomerReleased({.IsServed = false});
                manager->OnCustomerReleased({.IsServed = true, .ServedOrdersCount = 1, .Money = 10});
                // The fifth served customer completes the step and clears the count, so the
                // running count is compared only for the first four.
                if (served < 5) {
                    EXPECT_EQ(manager->servedCustomersInCurrentDifficulty(), served);
                }
            }
            // The count goes back to 0 even when no further level exists and the same one stays in
            // force.
            EXPECT_EQ(manager->servedCustomersInCurrentDifficulty(), 0);
            after.push_back(manager->currentDifficultyLevel()->Level);
        }
        EXPECT_EQ(after, c.after);
        MakeRun();
    }
}

} // namespace
