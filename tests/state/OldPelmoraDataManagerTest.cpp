/*
 * Runs the migration of an old JSON save into the current player preferences and checks what each
 * kind of row turns into. OldSave builds a complete valid save whose rows each meet a conversion
 * rule; the tests write it, or a damaged variant, to player.dat and call
 * ReadOldPelmoraDataFromFile. A successful run fills the live preferences and the progress store,
 * keeps a converted copy that can be read back, and removes the file. In the refused cases the
 * file stays and no player is written. A further test places the save in a made-up device folder
 * tree to check the search for it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "scenes/GameSignals.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/OldPelmoraDataManager.h"
#include "state/PlayerPrefsManager.h"
#include "state/SavePathUtility.h"
#include "tests/support/EngineTest.h"

using namespace Pelmora::Models;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// One row of an upgrade table. Tests vary the id and the progress; StartedTime is the same for all
// rows and falls in November 2023, which matters where upgrade times are checked.
Json Upgradable(const std::string& id, int progress) {
    return {{"Id", id}, {"Seen", true}, {"Progress", progress}, {"StartedTime", 1700000000}, {"InProgress", false}};
}

// Serves for stage tasks and for achievements alike, since both have the same fields in the save.
Json Task(const std::string& id, int progress, bool claimed = false) {
    return {{"Id", id}, {"Unlocked", true}, {"Progress", progress}, {"Claimed", claimed}};
}

// Shares its name with the Stage enum. A plain call finds this function because the inner
// namespace hides the enum, while in Stage::Kababi the lookup before the colons considers types
// and namespaces and so finds the enum. The tables start as empty objects, not null, so a test
// fills just those it needs.
Json Stage(const std::string& id, bool unlocked) {
    return {{"Id", id},
            {"Consumables", {{"salad", 3}}},
            {"LevelStars", Json::object()},
            {"Unlocked", unlocked},
            {"InteriorUpgradables", Json::object()},
            {"EquipmentUpgradables", Json::object()},
            {"FoodUpgradables", Json::object()},
            {"TaskStats", Json::object()},
            {"Tasks", Json::object()}};
}

// An old save as the older version wrote it: every table has rows, and the kebab shop's
// stars go past level 9.
Json OldSave() {
    Json kababi = Stage("kababi", true);
    // The keys are out of order on purpose, and ordered_json writes them as listed. The converter
    // has to sort them as numbers: 1, 2, 3, 10, 11 gives 3, 2, 3, 1, 2, whereas text order would
    // put 10 and 11 before 2.
    kababi["LevelStars"] = {{"1", 3}, {"2", 2}, {"10", 1}, {"3", 3}, {"11", 2}};
    // Interior progress becomes the level unchanged, and tv at 0 is dropped. Both plants_kababi
    // and plants turn into Plants; the first row, with level 2, wins over the later one with 3.
    kababi["InteriorUpgradables"] = {{"a", Upgradable("chairs", 1)}, {"b", Upgradable("plants_kababi", 2)},
                                     {"c", Upgradable("tv", 0)}, {"d", Upgradable("plants", 3)}};
    // Equipment progress counts from 1, so the new level is one less: brazier 3 becomes 2,
    // deepfryer 2 becomes 1, and plates at 1 leaves no item. The friesplate row at 5 tests the
    // upper bound: it ends at 2, not 4.
    kababi["EquipmentUpgradables"] = {{"a", Upgradable("brazier", 3)}, {"b", Upgradable("plates", 1)},
                                      {"c", Upgradable("friesplate", 5)}, {"d", Upgradable("deepfryer", 2)}};
    // Food follows the same rule of one less: meal_groundbeef at 2 becomes KababKoobideh at level
    // 1, and bread at 1 disappears.
    kababi["FoodUpgradables"] = {{"a", Upgradable("meal_groundbeef", 2)}, {"b", Upgradable("bread", 1)}};
    // Task numbers are mapped, not copied: 14_1 becomes task 10, with its progress of 2 lowered to
    // 1. The rows for 16_1 and 3_1 give no task, so two of the four remain.
    kababi["Tasks"] = {{"a", Task("task_kababi_1_1", 4, true)}, {"b", Task("task_kababi_14_1", 2)},
                       {"c", Task("task_kababi_16_1", 2)}, {"d", Task("task_kababi_3_1", 0)}};
    kababi["openedAtLvl"] = 0;

    Json pizza = Stage("pizza", true);
    pizza["LevelStars"] = {{"1", 1}};
    // The same old id as in the kebab shop, but here it must become MushroomFryer: the new name
    // depends on the stage as well as on the id.
    pizza["EquipmentUpgradables"] = {{"a", Upgradable("deepfryer", 3)}};
    pizza["Tasks"] = {{"a", Task("task_pizza_4_1", 1)}, {"b", Task("task_pizza_10_1", 2)},
                      {"c", Task("task_pizza_13_1", 2)}, {"d", Task("task_pizza_14_1", 3)},
                      {"e", Task("task_pizza_5_1", 7)}};
    // Ends up as the level of an extra item named UnlockLevel. The kebab shop has 0 there and
    // still gets the item.
    pizza["openedAtLvl"] = 12;

    Json pastry = Stage("pastry", false);  // locked: not converted
    pastry["LevelStars"] = {{"1", 3}};

    // The version has to be the number 10018; 10017 and the text "10018" are both turned down in a
    // later test. The locked pastry shop sits between the two open ones, so pizza must move up to
    // index 1 in the result.
    return {{"Version", 10018},
            {"Player",
             {{"firstVersion", "1.0.3"},
              {"Gem", 12},
              {"Gold", 250},
              {"Xp", 40},
              {"Level", 0},
              {"Stages", {{"s1", kababi}, {"s2", pastry}, {"s3", pizza}}},
              {"Achievements",
               {{"a", Task("achievment_5_1", 3, true)},
                {"b", Task("achievment_10_3", 1)},
                {"c", Task("achievment_11_1", 5)},   // not in the table: skipped
                {"d", Task("achievment_1_1", 0)}}},  // no progress: skipped
              {"Stats", {{"played", 4}}},
              {"createdAt", 1600000000}}}};
}

class OldPelmoraDataManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ConnectGameSignals();
        GameplayActionsManager::Initialize();
    }
    fs::path SavePath() const { return dataDir / "player.dat"; }
    // Creates missing parent folders and writes in binary mode, so the bytes on disk are exactly
    // those given. The stream is a temporary that closes at the end of the statement, so the file
    // is complete before a migration reads it.
    void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Returns the first item with that name, or null if there is none. The pointer leads into the
    // stage's own vector, so it is good only while that data lives and is not changed.
    static const StageItem* Item(const UnlockedStageData& stage, const std::string& name) {
        for (const auto& item : *stage.StageItems) {
            if (item.Name == name) return &item;
        }
        return nullptr;
    }
};

TEST_F(OldPelmoraDataManagerTest, AnOldSaveBecomesThePlayerAndItsCopyForTheServer) {
    // Its presence also shows that a non-empty preference store alone does not count as an
    // existing player, which would stop the migration.
    engine::PlayerPrefs::SetInt("Language", 1);  // a device setting, no player's data
    // The three leading bytes are a UTF-8 byte order mark, and the JSON is indented. The reader
    // has to cope with both.
    Write(SavePath(), "\xEF\xBB\xBF" + OldSave().dump(2));
    // Taken after the language was set, so the difference below counts the migration alone.
    auto commitsBefore = engine::PlayerPrefs::CommitCount();

    OldPelmoraDataManager::ReadOldPelmoraDataFromFile();

    EXPECT_EQ(engine::PlayerPrefs::CommitCount(), commitsBefore + 1) << "the migration is one commit";
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin"), 250);
    EXPECT_EQ(PlayerPrefsManager::GetInt("Gem"), 12);
    // The save holds level 0, but player levels start at 1, so the value is raised.
    EXPECT_EQ(PlayerPrefsManager::GetInt("Level"), 1);
    EXPECT_EQ(PlayerPrefsManager::GetInt("XP"), 40);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language"), 1);

    auto old = OldPelmoraDataManager::OldPelmoraPlayerData();
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Coin, 250);
    EXPECT_EQ(old->Level, 1);
    EXPECT_EQ(old->FirstVersion, "1.0.3");
    // The creation time 1600000000 read as UTC seconds, written with commas between the parts.
    EXPECT_EQ(old->CreatedAtDateTimeString, "2020,09,13,12,26,40");
    ASSERT_TRUE(old->GameplayProgress && old->GameplayProgress->UnlockedStagesData);
    const auto& stages = *old->GameplayProgress->UnlockedStagesData;
    ASSERT_EQ(stages.size(), 2u) << "the locked pastry shop is not converted";

    const auto& kababi = stages[0];
    EXPECT_EQ(kababi.Stage, Stage::Kababi);
    EXPECT_EQ(kababi.RefillableFoodRemainedCount, 6);
    // The list is packed: levels 4 to 9 are missing from the save and leave no gap, so the star of
    // level 10 sits at index 3.
    EXPECT_EQ(*kababi.LevelsStars, (std::vector<int32_t>{3, 2, 3, 1, 2})) << "levels 1, 2, 3, 10, 11";
    struct Expected {
        const char* name;
        int level;
        bool hasTime;
    };
    // Interior items are expected to carry an upgrade time, while equipment, food and UnlockLevel
    // are not.
    for (const Expected& e : std::initializer_list<Expected>{{"Chairs", 1, true},
                                                             {"Plants", 2, true},
                                                             {"Brazier", 2, false},
                                                             {"FriesPlate", 2, false},
                                                             {"DeepFryer", 1, false},
                                                             {"KababKoobideh", 1, false},
                                                             {"UnlockLevel", 0, false}}) {
        const StageItem* item = Item(kababi, e.name);
        ASSERT_TRUE(item) << e.name;
        EXPECT_EQ(item->Level, e.level) << e.name;
        EXPECT_EQ(item->UpgradeTimeString.has_value(), e.hasTime) << e.name;
    }
    // The rows' StartedTime lies in 2023, so this time shows that the old start time is not
    // carried over.
    EXPECT_EQ(Item(kababi, "Chairs")->UpgradeTimeString, "2026,01,01,00,00,00");
    EXPECT_FALSE(Item(kababi, "TV")) << "an interior item never upgraded";
    EXPECT_TRUE(engine::Log::Contains("The old save names one new item twice; the first is kept: Plants"));
    EXPECT_FALSE(Item(kababi, "Plate")) << "equipment at progress 1 has no upgrade";
    EXPECT_FALSE(Item(kababi, "Bread")) << "food at progress 1 has no upgrade";
    EXPECT_EQ(kababi.StageItems->back().Name, "UnlockLevel");
    ASSERT_EQ(kababi.TasksData->size(), 2u);
    EXPECT_EQ((*kababi.TasksData)[0].TaskID, 1);
    EXPECT_EQ((*kababi.TasksData)[0].Progress, 4);
    EXPECT_TRUE((*kababi.TasksData)[0].IsClaimed);
    EXPECT_EQ((*kababi.TasksData)[1].TaskID, 10) << "task_kababi_14_1 counts once";
    EXPECT_EQ((*kababi.TasksData)[1].Progress, 1);

    const auto& pizza = stages[1];
    EXPECT_EQ(pizza.Stage, Stage::Pizza);
    ASSERT_TRUE(Item(pizza, "MushroomFryer"));
    EXPECT_EQ(Item(pizza, "MushroomFryer")->Level, 2);
    EXPECT_EQ(Item(pizza, "UnlockLevel")->Level, 12);
    std::vector<std::pair<int32_t, int32_t>> tasks;
    // Collected as pairs so that one comparison covers ids, progress, number of rows and their
    // order.
    for (const auto& t : *pizza.TasksData) tasks.emplace_back(t.TaskID, t.Progress);
    // 4_1 at 1 dropped, 10_1 at 2 -> 1, 13_1 at 2 dropped, 14_1 at 3 -> 1, 5_1 keeps 7.
    EXPECT_EQ(tasks, (std::vector<std::pair<int32_t, int32_t>>{{10, 1}, {14, 1}, {5, 7}}));

    ASSERT_TRUE(old->GameplayProgress->AchievementsData);
    std::vector<std::pair<int32_t, int32_t>> achievements;
    for (const auto& a : *old->GameplayProgress->AchievementsData) achievements.emplace_back(a.AchievementID, a.Progress);
    // The two-part ids of the old save map to single numbers: 5_1 is achievement 15 and 10_3 is
    // achievement 36. Two of the four rows are left.
    EXPECT_EQ(achievements, (std::vector<std::pair<int32_t, int32_t>>{{15, 3}, {36, 1}}));

    // The live progress store holds the same, and a second start finds nothing to do.
    ASSERT_TRUE(GameplayProgressManager::GetUnlockedStageData(Stage::Pizza));
    EXPECT_TRUE(PlayerPrefsManager::HasKey(GameplayProgressManager::PreferenceKey));
    auto commitsAfter = engine::PlayerPrefs::CommitCount();
    // The file was removed by the first run, so this call must end without even an empty commit.
    OldPelmoraDataManager::ReadOldPelmoraDataFromFile();
    EXPECT_EQ(engine::PlayerPrefs::CommitCount(), commitsAfter);
}

TEST_F(OldPelmoraDataManagerTest, AFileThatCannotBeMigratedChangesNothingAndStays) {
    // Removes one key from an otherwise valid save, so that key is the sole reason for the
    // refusal.
    auto without = [](const char* key) {
        Json save = OldSave();
        save["Player"].erase(key);
        return save.dump();
    };
    // Adds a row to the kebab shop with an id the converter does not know. Progress 3 is high
    // enough that a known item would be converted, so the row cannot simply be dropped for being
    // unused.
    auto withStageItem = [](const char* table, const std::string& id) {
        Json save = OldSave();
        save["Player"]["Stages"]["s1"][table]["z"] = Upgradable(id, 3);
        return save.dump();
    };
    Json otherVersion = OldSave();
    otherVersion["Version"] = 10017;
    Json textVersion = OldSave();
    textVersion["Version"] = "10018";
    Json badDate = OldSave();
    // Read as seconds this is around the year 33658, which does not fit the four-digit year of the
    // date text.
    badDate["Player"]["createdAt"] = 999999999999LL;
    struct Case {
        const char* name;
        std::string text;
        const char* log;  // a line that starts so, or none
    } cases[] = {
        {"not JSON", "{\"Version\": 10018, \"Player\": {", "Failed to parse player data : "},
        {"another version", otherVersion.dump(), nullptr},
        {"a version as text", textVersion.dump(), nullptr},
        {"no player", Json{{"Version", 10018}}.dump(), "The old save file cannot be migrated"},
        {"no gold", without("Gold"), "The old save file cannot be migrated"},
        {"an unknown restaurant item", withStageItem("InteriorUpgradables", "jukebox"),
         "The old save file cannot be migrated"},
        {"an unknown food", withStageItem("FoodUpgradables", "meal_pasta"), "The old save file cannot be migrated"},
        {"a creation time past year 9999", badDate.dump(), "The old save file cannot be migrated"},
    };
    // The cases share one fixture: each overwrites player.dat, and since a refused save must write
    // no preferences, an earlier case cannot influence a later one. The log is cleared each time
    // so that a line from the previous case does not match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearCaptured();
        Write(SavePath(), c.text);
        OldPelmoraDataManager::ReadOldPelmoraDataFromFile();
        EXPECT_TRUE(fs::exists(SavePath()));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("Coin"));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("OldData"));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(GameplayProgressManager::PreferenceKey));
        bool logged = false;
        // rfind with position 0 is a prefix test. The null check comes first because the version
        // cases have no expected line, and a null pointer must not reach rfind.
        for (const auto& line : LogTexts()) logged |= c.log && line.rfind(c.log, 0) == 0;
        EXPECT_EQ(logged, c.log != nullptr);
    }
}

TEST_F(OldPelmoraDataManagerTest, ASaveThatTurnsUpBesideALivePlayerIsLeftAlone) {
    // Level and Coin are player data, unlike the language setting in the first test, so the
    // migration has to stand back and keep both values.
    PlayerPrefsManager::SetInt("Level", 7);
    PlayerPrefsManager::SetInt("Coin", 90);
    Write(SavePath(), OldSave().dump());
    OldPelmoraDataManager::ReadOldPelmoraDataFromFile();
    EXPECT_TRUE(fs::exists(SavePath()));
    EXPECT_EQ(PlayerPrefsManager::GetInt("Level"), 7);
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin"), 90);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("OldData"));
    EXPECT_TRUE(engine::Log::Contains("An old save file was found, but this device already has a player; "
                                      "the file is left as it is: " + SavePath().string()));
}

TEST_F(OldPelmoraDataManagerTest, TheSharedStorageIsOnlyReadWhenLookingForTheSave) {
    fs::path root = dataDir / "device";
    fs::create_directories(root / "storage" / "sdcard1");
    // The app's internal folder inside the made-up device tree. The save goes here and not into
    // the default folder, so it is found only by searching the candidates.
    fs::path oldFolder = root / "data" / "data" / "com.example.tarvash" / "files";
    Write(oldFolder / "player.dat", OldSave().dump());
    SavePathUtility::SetForTests("com.example.tarvash", root.string());
    // Lists the tree once the folders and the save exist, but before the search code first runs,
    // so a probe file left behind by the search would show up. Sorted because directory iteration
    // has no fixed order.
    auto before = [&] {
        std::vector<std::string> entries;
        for (const auto& e : fs::recursive_directory_iterator(root)) entries.push_back(e.path().string());
        std::sort(entries.begin(), entries.end());
        return entries;
    }();

    // The order matters as well as the content: the default folder comes first, then the internal
    // one, then the card.
    EXPECT_EQ(SavePathUtility::PersistentDataPaths(),
              (std::vector<std::string>{dataDir.string(), oldFolder.string(), (root / "storage" / "sdcard1").string()}));
    OldPelmoraDataManager::ReadOldPelmoraDataFromFile();

    EXPECT_TRUE(engine::Log::Contains("Using a custom save location [" + (oldFolder / "player.dat").string() +
                                      "] instead of the default one [" + (dataDir / "player.dat").string() + "]"));
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin"), 250);
    std::vector<std::string> after;
    for (const auto& e : fs::recursive_directory_iterator(root)) after.push_back(e.path().string());
    std::sort(after.begin(), after.end());
    // The migrated save is the one entry that should vanish, so it is taken out of the earlier
    // list before comparing.
    before.erase(std::remove(before.begin(), before.end(), (oldFolder / "player.dat").string()), before.end());
    EXPECT_EQ(after, before) << "nothing but the migrated file changed on the shared storage";
}

TEST_F(OldPelmoraDataManagerTest, WithoutAnyCandidateFolderTheStepFailsWithItsError) {
    // The persistent folder is pointed at a path that was not created. The call still returns
    // normally, and the failure is visible in the log.
    engine::Application::SetPersistentDataPath((dataDir / "missing").string());
    OldPelmoraDataManager::ReadOldPelmoraDataFromFile();
    EXPECT_TRUE(engine::Log::Contains("Failed to found a path to save player data"));
}

} // namespace
