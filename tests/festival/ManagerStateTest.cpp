/*
 * Checks the festival manager's static state: whether configuration data is fit to use, how a
 * finished run changes stock and high score, and when a festival counts as running. One builder
 * supplies a complete valid festival, and the tests either use it as it is or spoil one part of
 * it. A finished run updates the static fields and the stored preferences together, so both are
 * compared.
 */
#include <gtest/gtest.h>

#include <functional>

#include "festival/FoodFestivalManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/EngineTest.h"

using namespace Pelmora::Models;

namespace {

// Builds the smallest festival that passes validation. Its parts refer to each other by number:
// the dish needs materials 1 and 5, and the difficulty level uses order tier 1, so changing an id
// in one place breaks the other.
FoodFestival SoundFestival() {
    FoodFestival festival;
    festival.ID = 7;
    festival.EndDateTimeString = "2030,01,01,00,00,00";
    FoodFestivalConfig config;
    config.GameplayInitialTime = 60;
    // The last number is the capacity, which caps how many of the material a player can hold.
    config.RawMaterials = std::vector<FoodFestivalRawMaterial>{
        {1, "Flour", "http://1.2.3.4/a.png", FoodFestivalRawMaterialRarity::Common, 10},
        {5, "Saffron", "http://1.2.3.4/b.png", FoodFestivalRawMaterialRarity::Epic, 10},
    };
    config.Dishes = std::vector<FoodFestivalDish>{
        {1, "Cake", "http://1.2.3.4/c.png", std::vector<FoodFestivalRawMaterialCount>{{1, 2}, {5, 1}}, {}}};
    config.ItemsInitialLevels = std::vector<FoodFestivalItemInitialLevel>{};
    config.OrderTiers = std::vector<FoodFestivalOrderTier>{{1, std::vector<std::vector<std::string>>{{"Sandwich"}}}};
    FoodFestivalDifficultyLevel level;
    level.Level = 0;
    level.OrderTierCombinations = std::vector<std::vector<int32_t>>{{1}};
    level.CustomerServedBonusTimes = std::vector<float>{2, 4};
    // Needs both ends of the range; a list of one value is rejected.
    level.DelayCustomerTimeInterval = std::vector<int32_t>{2, 5};
    config.DifficultyLevels = std::vector<FoodFestivalDifficultyLevel>{level};
    FoodFestivalMilestone milestone;
    milestone.RequiredCustomers = 10;
    config.Milestones = std::vector<FoodFestivalMilestone>{milestone};
    config.AdditionalTimeAfterLossOffers = std::vector<FoodFestivalAdditionalTimeAfterLossOffer>{{30, {}}};
    festival.FoodFestivalConfig = config;
    return festival;
}

class FestivalStateTest : public testsupport::EngineTest {};

TEST_F(FestivalStateTest, ABrokenFestivalIsNamedAndASoundOneIsNot) {
    EXPECT_EQ(FoodFestivalManager::ValidationError(SoundFestival()), "");
    struct Case {
        const char* what;
        // Changes the configuration in place, through a reference to the copy made for that case.
        std::function<void(FoodFestivalConfig&)> breakIt;
    };
    // Both missing and empty lists are covered. The tier case names tier 2, which has no orders,
    // and the material case asks for id 9, which is not in the list.
    const Case cases[] = {
        {"no difficulty level", [](FoodFestivalConfig& c) { c.DifficultyLevels->clear(); }},
        {"no milestone", [](FoodFestivalConfig& c) { c.Milestones.reset(); }},
        {"last milestone of no customers", [](FoodFestivalConfig& c) { c.Milestones->back().RequiredCustomers = 0; }},
        {"no offer", [](FoodFestivalConfig& c) { c.AdditionalTimeAfterLossOffers->clear(); }},
        {"empty bonus list", [](FoodFestivalConfig& c) { c.DifficultyLevels->at(0).CustomerServedBonusTimes->clear(); }},
        {"pause interval of one end", [](FoodFestivalConfig& c) { c.DifficultyLevels->at(0).DelayCustomerTimeInterval = std::vector<int32_t>{3}; }},
        {"negative level number", [](FoodFestivalConfig& c) { c.DifficultyLevels->at(0).Level = -1; }},
        {"tier without orders", [](FoodFestivalConfig& c) { c.DifficultyLevels->at(0).OrderTierCombinations = std::vector<std::vector<int32_t>>{{2}}; }},
        {"empty combination", [](FoodFestivalConfig& c) { c.DifficultyLevels->at(0).OrderTierCombinations = std::vector<std::vector<int32_t>>{{}}; }},
        {"unknown raw material", [](FoodFestivalConfig& c) { c.Dishes->at(0).RequiredRawMaterials->push_back({9, 1}); }},
        {"no dishes", [](FoodFestivalConfig& c) { c.Dishes.reset(); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so an error can come only from the one part spoiled.
        FoodFestival festival = SoundFestival();
        c.breakIt(*festival.FoodFestivalConfig);
        // An empty string means valid. The wording of the message is not checked, just that there
        // is one.
        EXPECT_NE(FoodFestivalManager::ValidationError(festival), "") << c.what;
    }
    // The end date sits on the festival itself, not in its configuration, so it is spoiled
    // separately.
    FoodFestival noEnd = SoundFestival();
    noEnd.EndDateTimeString.reset();
    EXPECT_NE(FoodFestivalManager::ValidationError(noEnd), "");
}

TEST_F(FestivalStateTest, ARunsRewardsMergeCappedCountAsUnseenAndAreStoredWithTheHighScore) {
    FoodFestivalManager::FoodFestivalData = SoundFestival();
    // Stock and high score are set by hand so that the run has something to merge into: 8 of
    // material 5, and a record of 12.
    FoodFestivalManager::RawMaterialsRemainingCount = {{5, 8}};
    FoodFestivalManager::HighscoreServedCustomers = 12;

    FoodFestivalManager::OnFinishRun({{5, 4}, {1, 3}}, 9);

    ASSERT_EQ(FoodFestivalManager::RawMaterialsRemainingCount.size(), 2u);
    // A material already held keeps its place in the list, and a new one is added after it.
    EXPECT_EQ(FoodFestivalManager::RawMaterialsRemainingCount[0].Id, 5);
    EXPECT_EQ(FoodFestivalManager::RawMaterialsRemainingCount[0].Count, 10); // 12 capped by its capacity
    EXPECT_EQ(FoodFestivalManager::RawMaterialsRemainingCount[1].Id, 1);
    EXPECT_EQ(FoodFestivalManager::RawMaterialsRemainingCount[1].Count, 3);
    // Counts the reward entries of the run, not the amounts: two entries here, although seven
    // items were won.
    EXPECT_EQ(FoodFestivalManager::UnseenRawMaterialsCount(), 2);
    EXPECT_EQ(FoodFestivalManager::HighscoreServedCustomers, 12);

    // Material 1 was already unseen, yet its new entry counts again, making 3. Serving 15 beats
    // the record of 12, which the 9 of the first run did not.
    FoodFestivalManager::OnFinishRun({{1, 1}}, 15);
    EXPECT_EQ(FoodFestivalManager::UnseenRawMaterialsCount(), 3);
    EXPECT_EQ(FoodFestivalManager::HighscoreServedCustomers, 15);

    // Reads the preferences back instead of the static list, to show that the merged and capped
    // counts were saved.
    auto stored = PlayerPrefsManager::GetJson<std::vector<FoodFestivalRawMaterialCount>>(
        FoodFestivalManager::RawMaterialsRemainingCountKey);
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ((*stored)[0].Count, 10);
    // 3 from the first run plus 1 from the second.
    EXPECT_EQ((*stored)[1].Count, 4);
    // The fallback of 0 would show here if the high score had not been stored.
    EXPECT_EQ(PlayerPrefsManager::GetInt(FoodFestivalManager::HighscoreServedCustomersKey, 0), 15);
}

TEST_F(FestivalStateTest, AFestivalIsRunningOnlyBeforeItsEnd) {
    // Expects no festival to be set yet, so the static data has to be empty when this test begins.
    EXPECT_FALSE(FoodFestivalManager::IsFestivalHeldAndRunning());
    FoodFestivalManager::FoodFestivalData = SoundFestival();
    EXPECT_TRUE(FoodFestivalManager::IsFestivalHeldAndRunning());
    // The same valid data with an end in the past: the end time alone decides the result.
    FoodFestival ended = SoundFestival();
    ended.EndDateTimeString = "2020,01,01,00,00,00";
    FoodFestivalManager::FoodFestivalData = ended;
    EXPECT_FALSE(FoodFestivalManager::IsFestivalHeldAndRunning());
}

} // namespace
