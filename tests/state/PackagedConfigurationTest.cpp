/*
 * Reads the packaged configuration through GameplayConfigsManager and checks that its files agree
 * with one another. The shared lists are tested for size and for ids that match their position.
 * For each stage the catalogue is read first, because the tasks and the levels are then checked
 * against its names and unlock levels. The levels are walked in playing order, carrying along the
 * customer count of the previous level and the set of foods ordered so far, which is compared with
 * the catalogue at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Models/EnumNames.h"
#include "state/Configs/Achievement.h"
#include "state/Configs/ExtraCustomersData.h"
#include "state/Configs/LevelConfig.h"
#include "state/Configs/PlayerLevel.h"
#include "state/Configs/StageConfig.h"
#include "state/Configs/StageTask.h"
#include "state/Configs/UpgradesConfig.h"
#include "state/GameplayConfigsManager.h"
#include "tests/support/EngineTest.h"

using namespace Pelmora::Models;

namespace {

// The configuration the game ships: every file reads as its record, and the levels use only
// what their stage offers at that point.
class PackagedConfigurationTest : public testsupport::EngineTest {
protected:
    // The manager has to be initialised before ReadFile is used. A fatal assertion in SetUp makes
    // GoogleTest skip the test body, so a failed start shows as one clear error.
    void SetUp() override {
        EngineTest::SetUp();
        GameplayConfigsManager::Initialize();
        ASSERT_TRUE(GameplayConfigsManager::GameplayConfigsVersion().has_value());
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
};

TEST_F(PackagedConfigurationTest, TheSharedFilesRead) {
    auto stages = GameplayConfigsManager::ReadFile<std::vector<StageConfig>>({"Stages"});
    ASSERT_TRUE(stages.has_value());
    ASSERT_EQ(stages->size(), 4u);
    // The position in the file has to equal the enum value, so moving a stage in the list or in
    // the enum fails here.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<size_t>((*stages)[i].Name), i);

    auto levels = GameplayConfigsManager::ReadFile<std::vector<PlayerLevel>>({"PlayerLevels"});
    ASSERT_TRUE(levels.has_value());
    // Level numbers start at 1 and have no gaps: the entry at index 0 is level 1.
    for (size_t i = 0; i < levels->size(); ++i)
        EXPECT_EQ((*levels)[i].Level, static_cast<int32_t>(i + 1));

    auto achievements = GameplayConfigsManager::ReadFile<std::vector<Achievement>>({"Achievements"});
    ASSERT_TRUE(achievements.has_value());
    ASSERT_EQ(achievements->size(), 36u); // the ids an old save can hold
    for (size_t i = 0; i < achievements->size(); ++i)
        EXPECT_EQ((*achievements)[i].ID, static_cast<int32_t>(i + 1));
}

TEST_F(PackagedConfigurationTest, EveryStageHasItsCatalogueTasksAndPlayableLevels) {
    // The number of tasks is fixed per stage, so adding or removing a task means changing this
    // table too.
    const std::pair<Stage, int> taskCounts[] = {
        {Stage::Tarvashi, 17}, {Stage::Kababi, 13}, {Stage::Pastry, 13}, {Stage::Pizza, 16}};
    for (const auto& [stage, taskCount] : taskCounts) {
        std::string name = EnumName(stage);
        // File names repeat the stage name, so for Kababi this is KababiUpgrades within Kababi.
        auto upgrades = GameplayConfigsManager::ReadFile<UpgradesConfig>({name, name + "Upgrades"});
        ASSERT_TRUE(upgrades.has_value()) << name;
        auto tasks = GameplayConfigsManager::ReadFile<std::vector<StageTask>>({name, name + "Tasks"});
        ASSERT_TRUE(tasks.has_value()) << name;
        EXPECT_EQ(tasks->size(), static_cast<size_t>(taskCount)) << name;

        // Foods and equipment go into one set because a task target may name either.
        std::set<std::string> itemNames;
        for (const auto& food : upgrades->Food) {
            ASSERT_FALSE(food.Upgrades.empty()) << food.Name;
            itemNames.insert(food.Name);
        }
        for (const auto& item : upgrades->KitchenEquipment) {
            ASSERT_FALSE(item.Upgrades.empty()) << item.Name;
            itemNames.insert(item.Name);
        }
        for (const auto& task : *tasks) {
            // Targets is optional, and a task without any passes with an empty list. The loop
            // keeps the temporary vector from value_or alive until it ends.
            for (const auto& target : task.Targets.value_or(std::vector<std::string>{})) {
                EXPECT_TRUE(itemNames.count(target)) << name << " task " << task.ID << " " << target;
            }
        }

        // The order of this list is the playing order: index i is treated as level i + 1 below.
        std::vector<std::string> files = GameplayConfigsManager::GetLevelsByStage(stage);
        ASSERT_GE(files.size(), 10u) << name;
        std::set<std::string> ordered;
        size_t previousCustomers = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            auto level = GameplayConfigsManager::ReadFile<LevelConfig>({name, "Levels", files[i]});
            ASSERT_TRUE(level.has_value()) << files[i];
            EXPECT_EQ(level->CoinTargets.size(), 3u) << files[i];
            // Targets must not fall from one to the next; is_sorted also accepts equal neighbours.
            EXPECT_TRUE(std::is_sorted(level->CoinTargets.begin(), level->CoinTargets.end())) << files[i];
            // Name and content are tied in both directions: a level with extra rewards needs the
            // suffix, and a file with the suffix needs the rewards.
            EXPECT_EQ(level->ExtraRewards.has_value(), files[i].ends_with("_with_extra_reward")) << files[i];
            auto extra = GameplayConfigsManager::ReadFile<ExtraCustomersData>(
                {name, "Levels", level->ExtraCustomersDataFileName});
            EXPECT_TRUE(extra.has_value()) << files[i];
            size_t customers = 0;
            for (const auto& customer : level->Customers) {
                // Delay entries are pauses in the customer list, so they neither count as
                // customers nor need an order.
                if (customer.IsDelay)
                    continue;
                customers++;
                EXPECT_FALSE(customer.Orders.empty()) << files[i];
                for (const auto& order : customer.Orders) {
                    if (stage == Stage::Kababi) {
                        // A Kababi plate holds one kebab: an order of two could never be served.
                        auto kebabs = std::count_if(order.begin(), order.end(), [](const std::string& f) {
                            return f == "KababKoobideh" || f == "JujehKabab" || f == "KababBarg";
                        });
                        EXPECT_LE(kebabs, 1) << files[i];
                    }
                    if (stage == Stage::Pastry) {
                        // A cupcake takes one fruit; a cake any number of different fruits;
                        // each takes one cream.
                        auto count = [&](std::initializer_list<const char*> names) {
                            // Counts portions, not distinct names, so two cherries in one order
                            // give 2. Comparing a std::string with a char pointer compares the
                            // text.
                            return std::count_if(order.begin(), order.end(), [&](const std::string& f) {
                                return std::any_of(names.begin(), names.end(), [&](const char* n) { return f == n; });
                            });
                        };
                        bool cupcake = count({"CupcakeMold"}) > 0;
                        EXPECT_LE(count({"VanillaWhippedCream", "ChocolateWhippedCream"}), 1) << files[i];
                        // Checks the fruits one at a time, for cakes as well: Cherry with Kiwi is
                        // fine on a cake, Cherry twice is not.
                        for (const char* fruit : {"Cherry", "Kiwi", "Strawberry"}) {
                            EXPECT_LE(count({fruit}), 1) << files[i] << " " << fruit;
                        }
                        // Adds the fruits together: Cherry with Kiwi counts 2 and fails for a
                        // cupcake.
                        if (cupcake) {
                            EXPECT_LE(count({"Cherry", "Kiwi", "Strawberry"}), 1) << files[i];
                        }
                    }
                    for (const auto& food : order) {
                        const auto& foods = upgrades->Food;
                        auto it = std::find_if(foods.begin(), foods.end(),
                                               [&](const Food& f) { return f.Name == food; });
                        // Fatal, because the iterator is dereferenced next. The unlock check after
                        // it allows equality: the fifth file is level 5, so a food that unlocks at
                        // 5 may be ordered there.
                        ASSERT_NE(it, foods.end()) << files[i] << " " << food;
                        // Only what is open at this level is ordered.
                        EXPECT_LE(it->StageLevelToUnlock, static_cast<int32_t>(i + 1))
                            << files[i] << " " << food;
                        ordered.insert(food);
                    }
                }
            }
            // Levels grow harder: never fewer customers than the level before.
            EXPECT_GE(customers, previousCustomers) << files[i];
            // Starts at 0, so the first level passes; equal counts are accepted too.
            previousCustomers = customers;
        }
        // Every food of the stage is asked for by some level, so every station is used.
        for (const auto& food : upgrades->Food) {
            EXPECT_TRUE(ordered.count(food.Name)) << name << " " << food.Name;
        }
    }
}

} // namespace
