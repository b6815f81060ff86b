/*
 * Checks the rules by which GameplayProgressManager changes the player's progress and keeps it in
 * the preferences. The fixture unlocks one stage, the tests act on it through the manager, and
 * they compare the progress in memory with the stored record. Calling Runtime::ResetAll and then
 * Initialize plays the part of a restart, since it drops the memory but leaves the preferences.
 * Times are exact because the clock is fixed.
 */
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "menu/AchievementsManager.h"
#include "menu/StageSceneManager.h"
#include "menu/StageTasksManager.h"
#include "tests/support/game/ProgressReports.h"
#include "state/GameplayProgressManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/EngineTest.h"
#include "scenes/GameSignals.h"
#include "engine/Runtime.h"

using namespace Pelmora::Models;

namespace {

// Starts each test with Kababi unlocked and no other stage, so Pizza can serve as the locked one.
class GameplayProgressManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ConnectGameSignals();  // the menu, shop and shell hear the floors below, as in the game
        GameplayProgressManager::Initialize();
        StageConfig kababi;
        kababi.Name = Stage::Kababi;
        // Becomes the remaining count of the unlocked stage, which is the 6 found in the stored
        // JSON further down.
        kababi.RefillableFoodInitialCount = 6;
        GameplayProgressManager::UnlockStage(kababi);
    }
    // Looks the stage up on each call, so a test sees the current data. Valid only while Kababi is
    // unlocked, as the pointer is used without a check.
    static UnlockedStageData& Kababi() {
        return *GameplayProgressManager::GetUnlockedStageData(Stage::Kababi);
    }
    // Reads the preferences and not the memory, which shows whether a change was saved as well as
    // made.
    static std::optional<GameplayProgress> Stored() {
        return PlayerPrefsManager::GetJson<GameplayProgress>(GameplayProgressManager::PreferenceKey);
    }
};

TEST_F(GameplayProgressManagerTest, NothingIsStoredUntilTheFirstChange) {
    engine::Runtime::ResetAll();
    // The unlock in the set-up has already stored a record, so both the memory and the preferences
    // have to be cleared for a true first start.
    engine::PlayerPrefs::DeleteAll();
    GameplayProgressManager::Initialize();
    EXPECT_FALSE(PlayerPrefsManager::HasKey("GameplayProgress"));
    EXPECT_TRUE(GameplayProgressManager::GameplayProgress().UnlockedStagesData->empty());
    EXPECT_TRUE(AchievementsManager::IsInitialized());
}

TEST_F(GameplayProgressManagerTest, FinishedLevelsKeepTheBestStars) {
    struct Step {
        int level, stars;
        std::vector<int32_t> expected;
    };
    // The steps build on each other, and level n is entry n - 1. Zero stars add no entry for level
    // 1, one star after two keeps the two, and -1 leaves level 2 at one star.
    const Step steps[] = {
        {1, 0, {}}, {1, 2, {2}}, {1, 1, {2}}, {1, 3, {3}}, {2, 1, {3, 1}}, {2, -1, {3, 1}}, {2, 2, {3, 2}},
    };
    for (const auto& step : steps) {
        GameplayProgressManager::FinishLevel(Stage::Kababi, step.level, step.stars);
        EXPECT_EQ(*Kababi().LevelsStars, step.expected) << step.level << " " << step.stars;
        EXPECT_EQ(*Stored()->UnlockedStagesData->at(0).LevelsStars, step.expected);
    }
}

TEST_F(GameplayProgressManagerTest, KitchenUpgradesReportTheFirstThreeLevels) {
    // 12600 seconds is three and a half hours, which turns midnight UTC into 03:30 in the stored
    // upgrade time.
    engine::Clock::SetTimeZone({"IRST", "IRDT", "Tehran", std::chrono::seconds{12600}});
    std::vector<TaskAction> expected = {TaskAction::UpgradeToLevelOne, TaskAction::UpgradeToLevelTwo,
                                        TaskAction::UpgradeToLevelThree};
    StageSceneManager::SelectStageData(Stage::Kababi);
    progressreports::CountEveryReport(Stage::Kababi, {"Brazier", "Grill"});
    // The fourth upgrade still raises the level and returns 4, but it has no report of its own.
    for (int level = 1; level <= 4; ++level) {
        EXPECT_EQ(GameplayProgressManager::UpgradeKitchenItem(Stage::Kababi, "Brazier"), level);
    }
    for (TaskAction action : expected) {
        EXPECT_EQ(progressreports::Tasks(Stage::Kababi, action), 1) << static_cast<int>(action);
    }
    // Stays at 3 after four upgrades, and the Grill, which was never upgraded, stays at 0.
    EXPECT_EQ(progressreports::TaskTarget(Stage::Kababi, "Brazier"), 3);
    EXPECT_EQ(progressreports::TaskTarget(Stage::Kababi, "Grill"), 0);
    StageSceneManager::ResetStatics();
    progressreports::Reset();
    // Local time: the fixed clock is 2026-01-01 00:00 UTC, 03:30 in Tehran.
    EXPECT_EQ(Kababi().StageItems->at(0).UpgradeTimeString, "2026,01,01,03,30,00");
}

TEST_F(GameplayProgressManagerTest, RestaurantUpgradesAndSkips) {
    // Skipping the wait of an item that was never upgraded must not create an entry for it.
    GameplayProgressManager::SkipRestaurantItemUpgradeDuration(Stage::Kababi, "Chairs");
    EXPECT_TRUE(Kababi().StageItems->empty());
    using namespace std::chrono;
    // The first call creates the entry at level 1 and the second raises the same entry to 2. The
    // time passed in is stored as given, with two digits for each part after the year.
    GameplayProgressManager::UpgradeRestaurantItem(Stage::Kababi, "Chairs",
                                                   sys_days{2026y / 1 / 1} + hours{2});
    GameplayProgressManager::UpgradeRestaurantItem(Stage::Kababi, "Chairs",
                                                   sys_days{2026y / 1 / 2} + minutes{5});
    const StageItem& chairs = Kababi().StageItems->at(0);
    EXPECT_EQ(chairs.Level, 2);
    EXPECT_EQ(chairs.UpgradeTimeString, "2026,01,02,00,05,00");
    GameplayProgressManager::SkipRestaurantItemUpgradeDuration(Stage::Kababi, "Chairs");
    // Skipping sets the time to the present of the fixed clock, so the wait that ran until January
    // 2 is over.
    EXPECT_EQ(Kababi().StageItems->at(0).UpgradeTimeString, "2026,01,01,00,00,00");
}

TEST_F(GameplayProgressManagerTest, RefillsTasksAndAchievements) {
    // Sets the count to 1 and doesn't add to the 6 from the unlock. The first use brings it to 0
    // and the second leaves it there, never below.
    GameplayProgressManager::RefillFood(Stage::Kababi, 1);
    GameplayProgressManager::UseRefillableFood(Stage::Kababi);
    GameplayProgressManager::UseRefillableFood(Stage::Kababi);
    EXPECT_EQ(Kababi().RefillableFoodRemainedCount, 0);

    // Progress adds up in one entry per task: 2 and 5 make 7.
    GameplayProgressManager::ApplyStageTaskProgress(Stage::Kababi, 3, 2);
    GameplayProgressManager::ApplyStageTaskProgress(Stage::Kababi, 3, 5);
    GameplayProgressManager::ClaimTask(Stage::Kababi, 3);
    ASSERT_EQ(Kababi().TasksData->size(), 1u);
    EXPECT_EQ(Kababi().TasksData->at(0).Progress, 7);
    EXPECT_TRUE(Kababi().TasksData->at(0).IsClaimed);

    GameplayProgressManager::ApplyAchievementProgress(12, 2147483647);
    GameplayProgressManager::ApplyAchievementProgress(12, 10); // saturates
    GameplayProgressManager::ClaimAchievement(12);
    // Achievement 12 is the first entry because an entry is made only when its progress first
    // changes.
    const AchievementData& achievement = GameplayProgressManager::GameplayProgress().AchievementsData->at(0);
    EXPECT_EQ(achievement.Progress, 2147483647);
    EXPECT_TRUE(achievement.IsClaimed);
}

TEST_F(GameplayProgressManagerTest, OperationsOnALockedStageOrWithoutProgressChangeNothing) {
    // The stored text is compared as a whole, so a refused call that changed the record would
    // show.
    std::string before = engine::PlayerPrefs::GetString("GameplayProgress");
    GameplayProgressManager::FinishLevel(Stage::Pizza, 1, 3);
    GameplayProgressManager::UseRefillableFood(Stage::Pizza);
    // A locked stage gives level 0, which no successful upgrade returns.
    EXPECT_EQ(GameplayProgressManager::UpgradeKitchenItem(Stage::Pizza, "PizzaOven"), 0);
    GameplayProgressManager::ClaimTask(Stage::Kababi, 99);
    GameplayProgressManager::ClaimAchievement(99);
    EXPECT_EQ(engine::PlayerPrefs::GetString("GameplayProgress"), before);
    EXPECT_EQ(GameplayProgressManager::GameplayProgress().UnlockedStagesData->size(), 1u);
    EXPECT_GE(LogTexts().size(), 5u);
}

TEST_F(GameplayProgressManagerTest, TheStoredRecordReadsBackWholeAfterARestart) {
    GameplayProgressManager::UpgradeKitchenItem(Stage::Kababi, "RicePot");
    GameplayProgressManager::FinishLevel(Stage::Kababi, 1, 3);
    std::string json = EncryptionManager::Decrypt(engine::PlayerPrefs::GetString("GameplayProgress"));
    // The in-memory upgrade time is stored too.
    EXPECT_NE(json.find("\"UpgradeTimeString\":\"2026,01,01,00,00,00\",\"UpgradeDateTime\":\""),
              std::string::npos)
        << json;
    // Position 0 pins the order of the first members and the stage being stored as a number.
    EXPECT_EQ(json.find("{\"UnlockedStagesData\":[{\"Stage\":1,\"RefillableFoodRemainedCount\":6,"), 0u)
        << json;

    // Only the preferences survive this, so what is read below comes from the stored record.
    engine::Runtime::ResetAll();
    GameplayProgressManager::Initialize();
    ASSERT_NE(GameplayProgressManager::GetUnlockedStageData(Stage::Kababi), nullptr);
    EXPECT_EQ(Kababi().StageItems->at(0).Name, "RicePot");
    EXPECT_EQ(*Kababi().LevelsStars, (std::vector<int32_t>{3}));
}

TEST_F(GameplayProgressManagerTest, AnUnreadableStoredRecordDoesNotHoldTheStartUp) {
    // This text can't be decrypted. Start-up goes on with empty progress and keeps the text under
    // a second key, so it isn't lost.
    engine::PlayerPrefs::SetString("GameplayProgress", "garbage");
    GameplayProgressManager::Initialize();
    EXPECT_TRUE(GameplayProgressManager::GameplayProgress().UnlockedStagesData->empty());
    EXPECT_EQ(engine::PlayerPrefs::GetString("GameplayProgress_unreadable"), "garbage");
    EXPECT_FALSE(LogTexts().empty());

    GameplayProgress fromServer; // lists missing
    // Progress that is passed in gets its missing lists filled and is stored at once, unlike a
    // first start without any.
    GameplayProgressManager::Initialize(fromServer);
    EXPECT_TRUE(GameplayProgressManager::GameplayProgress().AchievementsData.has_value());
    EXPECT_TRUE(Stored().has_value());
}

} // namespace
