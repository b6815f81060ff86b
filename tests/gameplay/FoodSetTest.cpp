/*
 * Checks how a FoodSet compares, resets and prices itself. The comparison and reset tests need
 * only plain sets, while the price test first installs a stage, because prices and experience come
 * from its food table.
 */
#include <gtest/gtest.h>

#include "gameplay/kitchen/FoodSet.h"
#include "tests/gameplay/KitchenTest.h"

namespace {

using Names = std::vector<std::string>;

TEST(FoodSetTest, EqualWhenStatesAndSortedNamesMatch) {
    struct Case {
        Names a;
        FoodState stateA;
        Names b;
        FoodState stateB;
        bool equal;
    };
    // Each row is compared both ways, so a rule that held in one direction only would fail.
    // {Bread, Tomato, Tomato} against {Bread, Tomato} is unequal because repeats count, and
    // "bread" against "Bread" because case does.
    const Case cases[] = {
        {{"Bread", "Tomato"}, FoodState::ReadyForCustomer, {"Tomato", "Bread"}, FoodState::ReadyForCustomer, true},
        {{"Bread", "Tomato"}, FoodState::ReadyForCustomer, {"Bread", "Tomato"}, FoodState::Cooked, false},
        {{"Bread", "Tomato", "Tomato"}, FoodState::Raw, {"Bread", "Tomato"}, FoodState::Raw, false},
        {{"Bread", "Tomato", "Tomato"}, FoodState::Raw, {"Tomato", "Bread", "Tomato"}, FoodState::Raw, true},
        {{"Bread", "Bread"}, FoodState::Raw, {"Bread", "Tomato"}, FoodState::Raw, false},
        {{}, FoodState::Raw, {}, FoodState::Raw, true},
        {{"bread"}, FoodState::Raw, {"Bread"}, FoodState::Raw, false},
    };
    for (const auto& c : cases) {
        FoodSet a(c.a, c.stateA), b(c.b, c.stateB);
        EXPECT_EQ(a.Equals(b), c.equal) << ::testing::PrintToString(c.a) << " vs " << ::testing::PrintToString(c.b);
        EXPECT_EQ(b.Equals(a), c.equal);
    }
}

TEST(FoodSetTest, NoSetIsEqualToNoneAndComparingKeepsTheNamesInTheirOrder) {
    FoodSet set({"Tomato", "Bread"}, FoodState::Raw);
    EXPECT_FALSE(set.Equals(nullptr));
    FoodSet other({"Bread", "Tomato"}, FoodState::Raw);
    ASSERT_TRUE(set.Equals(other));
    // A comparison that sorted the set itself would leave Bread before Tomato here.
    EXPECT_EQ(set.Foods, (Names{"Tomato", "Bread"}));
}

TEST(FoodSetTest, ResetToDefaultReplacesTheNamesAndKeepsTheState) {
    FoodSet set({"Rice", "Tomato"}, FoodState::ReadyForCustomer);
    set.ResetToDefault({"Bread"});
    EXPECT_EQ(set.Foods, (Names{"Bread"}));
    EXPECT_EQ(set.FoodState, FoodState::ReadyForCustomer);
}

class FoodSetPriceTest : public kitchentest::KitchenTest {};

TEST_F(FoodSetPriceTest, PriceAndExperienceCountEveryNameAndAMissingNameCountsNothing) {
    InstallStage(Pelmora::Models::Stage::Kababi, KababiFoods());
    FoodSet plate({"Rice", "KababKoobideh", "Tomato", "Tomato"}, FoodState::ReadyForCustomer);
    // The repeated Tomato is charged twice: 5 + 10 + 3 + 3 = 21 coins, and 1 + 2 + 1 + 1 = 5
    // experience.
    EXPECT_EQ(plate.GetTotalPrice(), 5 + 10 + 3 + 3);
    EXPECT_EQ(plate.GetTotalXP(), 1 + 2 + 1 + 1);

    FoodSet unknown({"Rice", "Pizza"}, FoodState::ReadyForCustomer);
    EXPECT_EQ(unknown.GetTotalPrice(), 5);
    EXPECT_EQ(unknown.GetTotalXP(), 1);
    // Pizza is not in the installed table, so Rice alone counts; the missing name has to appear in
    // the log, in quotes.
    bool logged = false;
    for (auto& line : LogTexts()) {
        logged = logged || line.find("\"Pizza\"") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

} // namespace
