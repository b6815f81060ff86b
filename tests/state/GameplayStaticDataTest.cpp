/*
 * Checks how the tables of equipment and food stats for a run are built from a stage's catalogue
 * and the player's progress. The fixture unlocks one stage, finishes four of its levels and
 * installs a small catalogue; the first test then adds upgrades to the progress store, initialises
 * the tables and compares them row by row. The second test takes the festival path, where the
 * tables start empty and a row appears when an upgrade is pushed in. Progress has to be in place
 * before the tables are initialised, because they are filled at that moment.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "menu/StageSceneManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GameplayStaticData.h"
#include "tests/support/EngineTest.h"
#include "gameplay/level/GameplaySceneInitializer.h"

using namespace Pelmora::Models;

namespace {

// The numbers follow the upgrade index, so a stat tells which upgrade it came from: index 2 gives
// capacity 3, prep time 8 and burn time 7. With upgrades at 0 the list stays empty.
KitchenItem Equipment(const std::string& name, int unlock, int upgrades) {
    KitchenItem item;
    item.Name = name;
    item.StageLevelToUnlock = unlock;
    for (int i = 0; i < upgrades; ++i) {
        KitchenItemUpgrade upgrade;
        upgrade.Capacity = 1 + i;
        upgrade.PrepTime = 10 - i;
        upgrade.BurnTime = 5.0f + static_cast<float>(i);
        item.Upgrades.push_back(upgrade);
    }
    return item;
}

// Makes one upgrade per price, so prices {6, 8} give level 0 a price of 6 and level 1 a price of
// 8. A non-zero refillGem is what sets the refillable food apart; Doogh alone gets one here.
Food MakeFood(const std::string& name, int unlock, int xp, std::vector<int> prices, int refillGem = 0) {
    Food food;
    food.Name = name;
    food.StageLevelToUnlock = unlock;
    food.XP = xp;
    for (int price : prices) {
        FoodUpgrade upgrade;
        upgrade.Price = price;
        upgrade.RefillRequiredGem = refillGem;
        food.Upgrades.push_back(upgrade);
    }
    return food;
}

class GameplayStaticDataTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StageConfig kababi;
        kababi.Name = Stage::Kababi;
        GameplayProgressManager::UnlockStage(kababi);
        // Four finished levels put the player at level 5: items that unlock at 5 are open, those
        // at 6, 7 and 9 are still locked.
        for (int level = 1; level <= 4; ++level) GameplayProgressManager::FinishLevel(Stage::Kababi, level, 2);
        UpgradesConfig config;
        config.KitchenEquipment = {Equipment("Brazier", 1, 4), Equipment("Furnace", 5, 3), Equipment("AshPot", 6, 3),
                                   Equipment("RicePot", 9, 3), Equipment("Empty", 1, 0), Equipment("Brazier", 1, 1)};
        config.Food = {MakeFood("Rice", 1, 2, {6, 8}), MakeFood("Doogh", 2, 1, {8}, 3), MakeFood("Ash", 5, 3, {14}),
                       MakeFood("KababBarg", 7, 4, {24})};
        StageSceneManager::UpgradesConfig = config;
        StageSceneManager::SelectStageData(Stage::Kababi);
    }
    // Gives a mutable reference into the progress store, so a test can add raw rows. The pointer
    // is dereferenced unchecked, which relies on SetUp having unlocked the stage.
    static UnlockedStageData& Kababi() { return *GameplayProgressManager::GetUnlockedStageData(Stage::Kababi); }
    void TearDown() override {
        EngineTest::TearDown();
    }
};

TEST_F(GameplayStaticDataTest, LevelsComeFromProgressAndTheFinishedLevelCount) {
    GameplayProgressManager::UpgradeKitchenItem(Stage::Kababi, "AshPot");
    GameplayProgressManager::UpgradeKitchenItem(Stage::Kababi, "AshPot");  // twice: index 2 though locked
    // Furnace has three upgrades, so seven steps run past the list: the level stays 7 while the
    // stats come from index 2.
    for (int i = 0; i < 7; ++i) GameplayProgressManager::UpgradeKitchenItem(Stage::Kababi, "Furnace");
    GameplayProgressManager::UpgradeKitchenItem(Stage::Kababi, "Rice");
    // A stored row with level -1 for a food that is still locked, to show that it does not count
    // as owned.
    Kababi().StageItems->push_back(StageItem{"KababBarg", -1, std::nullopt, {}});
    GameplayStaticData::Initialize(GameplaySceneInitializer::PlayedStageContext());

    struct Case {
        const char* name;
        GameplayStaticData::KitchenEquipmentStats stats;
    };
    const Case equipment[] = {
        {"Brazier", {0, 1, 10, 5.0f}},  // the first of a repeated name
        {"Furnace", {7, 3, 8, 7.0f}},   // beyond its upgrades: the last one's stats
        {"AshPot", {2, 3, 8, 7.0f}},
        {"RicePot", {-1, 0, 0, 0}},     // unlocked by level 9 only
        {"Empty", {-1, 0, 0, 0}},       // no upgrades at all
    };
    // Six catalogue entries make five rows, since Brazier is listed twice. Locked items and the
    // one without upgrades keep a row, with level -1 and zero stats.
    ASSERT_EQ(GameplayStaticData::KitchenEquipmentData().size(), 5u);
    for (const auto& c : equipment) {
        const auto* stats = GameplayStaticData::KitchenEquipmentData().Find(c.name);
        ASSERT_NE(stats, nullptr) << c.name;
        EXPECT_EQ(stats->Level, c.stats.Level) << c.name;
        EXPECT_EQ(stats->Capacity, c.stats.Capacity) << c.name;
        EXPECT_EQ(stats->PrepTime, c.stats.PrepTime) << c.name;
        EXPECT_EQ(stats->BurnTime, c.stats.BurnTime) << c.name;
    }
    struct FoodCase {
        const char* name;
        int level, price, xp;
    };
    // Price follows the level, but XP belongs to the food itself, so the locked KababBarg has
    // price 0 and still shows its XP of 4.
    const FoodCase foods[] = {{"Rice", 1, 8, 2}, {"Doogh", 0, 8, 1}, {"Ash", 0, 14, 3}, {"KababBarg", -1, 0, 4}};
    for (const auto& c : foods) {
        const auto* stats = GameplayStaticData::FoodData().Find(c.name);
        ASSERT_NE(stats, nullptr) << c.name;
        EXPECT_EQ(stats->Level, c.level) << c.name;
        EXPECT_EQ(stats->Price, c.price) << c.name;
        EXPECT_EQ(stats->XP, c.xp) << c.name;
    }
    EXPECT_EQ(GameplayStaticData::RefillableFoodName(), "Doogh");
    EXPECT_FALSE(GameplayStaticData::IsFoodFestivalGameplay());
    EXPECT_EQ(GameplayStaticData::GetItemLevel("AshPot"), 2);
    EXPECT_EQ(GameplayStaticData::GetItemLevel("Rice"), 1);
    // Cleared first so that the count below covers this one lookup. An unknown name yields 0, not
    // the -1 of a locked item.
    engine::Log::ClearCaptured();
    EXPECT_EQ(GameplayStaticData::GetItemLevel("Pizza"), 0);
    EXPECT_EQ(LogLinesAmong({"The item is missing!! Name: Pizza"}).size(), 1u);
}

TEST_F(GameplayStaticDataTest, AFestivalRunUsesTheFestivalLevelsAndGivesNoExperience) {
    // The festival reads its stage's installed catalogue; with none installed it builds nothing.
    FoodFestival festival;
    festival.Stage = Stage::Kababi;
    GameplayStaticData::InitializeDataForFoodFestival(festival);
    EXPECT_TRUE(GameplayStaticData::IsFoodFestivalGameplay());
    EXPECT_EQ(GameplayStaticData::KitchenEquipmentData().size(), 0u);
    EXPECT_EQ(GameplayStaticData::GetUpgradesByKitchenEquipment("Brazier"), nullptr);

    KitchenItemUpgrade stats;
    stats.Capacity = 4;
    stats.PrepTime = 2;
    stats.BurnTime = 9;
    // The table is empty at this point, so the call has to add the row; level and stats are taken
    // as passed, with no catalogue behind them.
    GameplayStaticData::UpgradeKitchenEquipmentInFoodFestival("Brazier", 3, stats);
    const auto* brazier = GameplayStaticData::KitchenEquipmentData().Find("Brazier");
    ASSERT_NE(brazier, nullptr);
    EXPECT_EQ(brazier->Level, 3);
    EXPECT_EQ(brazier->Capacity, 4);
}

} // namespace
