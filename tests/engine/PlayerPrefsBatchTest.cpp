#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::PlayerPrefs;
using engine::PlayerPrefsBatch;
namespace fs = std::filesystem;

using testsupport::CommittedStoreRows;

class PlayerPrefsBatchTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        file = PlayerPrefs::FilePath();
        // Written outside a batch, so these three are already in the file when a test takes its
        // snapshot of the rows.
        PlayerPrefs::SetInt("Coin", 100);
        PlayerPrefs::SetString("GameplayProgress", "before");
        PlayerPrefs::SetFloat("MusicVolume", 0.5f);
    }
    // Path of the open store, kept so that tests can read the file directly and open it again
    // after Close.
    std::string file;
};

TEST_F(PlayerPrefsBatchTest, NestedBatchesJoinAndCommitOnceAtTheOutermostEnd) {
    const auto before = CommittedStoreRows(file);
    // The fixture's own writes have already raised the counter, so the test compares differences
    // and not absolute counts.
    const auto commits = PlayerPrefs::CommitCount();
    int committed = 0;
    {
        PlayerPrefsBatch outer;
        PlayerPrefs::SetInt("Coin", 172);
        // An explicit Save inside a batch must not commit early; the unchanged rows and the single
        // commit checked below depend on that.
        PlayerPrefs::Save();
        {
            PlayerPrefsBatch inner;
            EXPECT_TRUE(PlayerPrefs::IsInBatch());
            PlayerPrefs::SetString("GameplayProgress", "after");
            PlayerPrefs::DeleteKey("MusicVolume");
            // Registered in the inner batch but held until the outermost one commits, since the
            // inner values could still be rolled back until then.
            PlayerPrefs::WhenCommitted([&] { ++committed; });
        }
        // The inner end commits nothing; reads already see the batch's values.
        EXPECT_EQ(CommittedStoreRows(file), before);
        EXPECT_EQ(committed, 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 172);
        EXPECT_FALSE(PlayerPrefs::HasKey("MusicVolume"));
        PlayerPrefs::SetInt("XP", 10);
    }
    EXPECT_FALSE(PlayerPrefs::IsInBatch());
    // Four changes, one Save and two batch ends add up to one commit.
    EXPECT_EQ(PlayerPrefs::CommitCount() - commits, 1u);
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(CommittedStoreRows(file), (std::map<std::string, std::string>{
                                       {"Coin", "172"}, {"GameplayProgress", "after"}, {"XP", "10"}}));

    // Outside a batch each write is its own commit, and a callback runs at once.
    PlayerPrefs::SetInt("Gem", 3);
    PlayerPrefs::SetInt("Gem", 4);
    // One commit for the batch plus one for each of the two writes to Gem.
    EXPECT_EQ(PlayerPrefs::CommitCount() - commits, 3u);
    PlayerPrefs::WhenCommitted([&] { ++committed; });
    EXPECT_EQ(committed, 2);
}

TEST_F(PlayerPrefsBatchTest, AnExceptionLeavingTheOutermostBatchRollsEverythingBack) {
    const auto before = CommittedStoreRows(file);
    int rolledBack = 0;
    int committed = 0;
    // The exception leaves the inner batch first, which undoes DeleteAll and the new key, and then
    // the outer one, which undoes both writes to Coin and the deleted GameplayProgress.
    EXPECT_THROW(
        {
            PlayerPrefsBatch outer;
            PlayerPrefs::OnRollback(this, [&] { ++rolledBack; });
            PlayerPrefs::OnRollback(this, [&] { ++rolledBack; }); // once per owner
            PlayerPrefs::WhenCommitted([&] { ++committed; });
            PlayerPrefs::SetInt("Coin", 172);
            PlayerPrefs::SetInt("Coin", 180);
            PlayerPrefs::DeleteKey("GameplayProgress");
            {
                PlayerPrefsBatch inner;
                PlayerPrefs::DeleteAll();
                PlayerPrefs::SetString("MustFetchDataFromServer", "true");
                throw std::runtime_error("forced");
            }
        },
        std::runtime_error);
    EXPECT_FALSE(PlayerPrefs::IsInBatch());
    // The callback is registered twice for the same owner. Counted per registration, the two
    // rollbacks would give 4.
    EXPECT_EQ(rolledBack, 2) << "once per owner and rollback: the inner batch's, then the outer's";
    EXPECT_EQ(committed, 0);
    // The memory copy and the file agree on the state before the batch.
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 100);
    EXPECT_EQ(PlayerPrefs::GetString("GameplayProgress"), "before");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("MustFetchDataFromServer"));
    EXPECT_EQ(CommittedStoreRows(file), before);
    // Reopening drops the copy in memory, so the reads that follow show what the file really
    // holds.
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 100);
    EXPECT_EQ(PlayerPrefs::GetString("GameplayProgress"), "before");
    EXPECT_FALSE(PlayerPrefs::HasKey("MustFetchDataFromServer"));
    // The store goes on saving.
    PlayerPrefs::SetInt("Coin", 5);
    EXPECT_EQ(CommittedStoreRows(file).at("Coin"), "5");
}

// The exception is caught between the two batches, so only the inner one rolls back and the outer
// one still commits. Coin, written before the failure, and XP, written after it, are both saved.
TEST_F(PlayerPrefsBatchTest, AFailedInnerStepCaughtInsideTheBatchUndoesOnlyItsOwnWrites) {
    int rolledBack = 0;
    {
        PlayerPrefsBatch outer;
        PlayerPrefs::SetInt("Coin", 172);
        try {
            PlayerPrefsBatch inner;
            PlayerPrefs::OnRollback(this, [&] { ++rolledBack; });
            PlayerPrefs::SetString("GameplayProgress", "half");
            throw std::runtime_error("forced");
        } catch (const std::runtime_error&) {
        }
        // The callback has already run here, before the outer batch ends, so its owner can reload
        // its state while the batch goes on.
        EXPECT_EQ(rolledBack, 1);
        EXPECT_EQ(PlayerPrefs::GetString("GameplayProgress"), "before");
        PlayerPrefs::SetInt("XP", 10);
    }
    EXPECT_EQ(CommittedStoreRows(file),
              (std::map<std::string, std::string>{
                  {"Coin", "172"}, {"GameplayProgress", "before"}, {"MusicVolume", "0.5"}, {"XP", "10"}}));
}

// A write the file refuses (as a full disk would) is logged each time; outside a batch the
// value stays in memory for this session and the other writes are saved; a batch with a
// refused write is undone whole, so no part of it is saved without the rest.
TEST_F(PlayerPrefsBatchTest, AWriteThatFailsIsLoggedEveryTimeAndABatchWithOneIsUndoneWhole) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Broken' "
                           "BEGIN SELECT RAISE(ABORT, 'no room left'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    auto failures = [this] {
        int count = 0;
        for (const auto& line : LogTexts()) {
            count += line.find("cannot write Broken") != std::string::npos;
        }
        return count;
    };
    PlayerPrefs::SetInt("Broken", 1);
    PlayerPrefs::SetInt("Broken", 2);
    EXPECT_EQ(failures(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Broken"), 2);
    {
        PlayerPrefsBatch batch;
        PlayerPrefs::SetInt("Broken", 3);
        PlayerPrefs::SetInt("Coin", 150);
    }
    EXPECT_EQ(failures(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("Broken"), 2);
    PlayerPrefs::SetInt("Gem", 4);
    const auto rows = CommittedStoreRows(file);
    EXPECT_EQ(rows.at("Coin"), "100");
    EXPECT_EQ(rows.at("Gem"), "4");
    EXPECT_EQ(rows.count("Broken"), 0u);
}

// A full disk at a batch's commit: the batch is undone in memory as an exception would undo
// it, none of its after-commit work runs, and the failure is raised with its reason; the
// next commit carries none of the failed batch's values.
TEST_F(PlayerPrefsBatchTest, AFailedCommitUndoesTheBatchAndRunsNoneOfItsWork) {
    std::vector<std::string> reasons;
    auto told = PlayerPrefs::SaveFailed().Connect(0, [&](const std::string& why) { reasons.push_back(why); });
    const auto before = CommittedStoreRows(file);
    int committed = 0;
    int rolledBack = 0;
    PlayerPrefs::FailCommits(true);
    {
        PlayerPrefsBatch batch;
        PlayerPrefs::OnRollback(this, [&] { ++rolledBack; });
        PlayerPrefs::WhenCommitted([&] { ++committed; });
        PlayerPrefs::SetInt("Coin", 172);
        PlayerPrefs::SetString("GameplayProgress", "level 2");
        PlayerPrefs::DeleteKey("MusicVolume");
    }
    EXPECT_FALSE(PlayerPrefs::IsInBatch());
    EXPECT_EQ(committed, 0);
    EXPECT_EQ(rolledBack, 1);
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_FALSE(reasons[0].empty());
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 100);
    EXPECT_EQ(PlayerPrefs::GetString("GameplayProgress"), "before");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(CommittedStoreRows(file), before);

    // The disk has room again: a reward that writes the wallet alone adds to what is saved.
    PlayerPrefs::FailCommits(false);
    {
        PlayerPrefsBatch batch;
        PlayerPrefs::WhenCommitted([&] { ++committed; });
        PlayerPrefs::SetInt("Coin", PlayerPrefs::GetInt("Coin") + 50);
    }
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(reasons.size(), 1u);
    const auto rows = CommittedStoreRows(file);
    EXPECT_EQ(rows.at("Coin"), "150");
    EXPECT_EQ(rows.at("GameplayProgress"), "before");

    // Outside a batch a refused write is raised too, and keeps its value for the session.
    PlayerPrefs::FailCommits(true);
    PlayerPrefs::SetInt("Gem", 9);
    PlayerPrefs::FailCommits(false);
    EXPECT_EQ(reasons.size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt("Gem"), 9);
    EXPECT_EQ(CommittedStoreRows(file).count("Gem"), 0u);
}

// A store file damaged on disk is moved aside under a dated name, and a new store saves.
TEST_F(PlayerPrefsBatchTest, ADamagedStoreIsKeptAsideAndANewOneSaves) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path&);
    };
    const Case cases[] = {
        {"first 16 bytes overwritten",
         [](const fs::path& path) {
             std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
             stream.write("0123456789abcdef", 16);
         }},
        {"truncated to 1000 bytes", [](const fs::path& path) { fs::resize_file(path, 1000); }},
        {"truncated to its first page", [](const fs::path& path) { fs::resize_file(path, 4096); }},
        {"truncated to 0 bytes", [](const fs::path& path) { fs::resize_file(path, 0); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dataDir / ("case" + std::to_string(++n));
        const fs::path path = folder / "prefs.sqlite";
        PlayerPrefs::Open(path.string());
        for (int i = 0; i < 200; ++i) {
            PlayerPrefs::SetString("IsSeenTutorial_" + std::to_string(i), std::string(100, 'x'));
        }
        PlayerPrefs::Close(); // the log is folded into the file
        ASSERT_FALSE(fs::exists(path.string() + "-wal"));
        c.damage(path);
        std::ifstream damagedStream(path, std::ios::binary);
        const std::string damaged((std::istreambuf_iterator<char>(damagedStream)), {});
        engine::Log::ClearCaptured();

        PlayerPrefs::Open(path.string());
        const fs::path aside = folder / "prefs-damaged-20260101-000000.sqlite";
        ASSERT_TRUE(fs::exists(aside));
        std::ifstream asideStream(aside, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(asideStream)), {}), damaged);
        bool named = false;
        for (const auto& line : LogTexts()) {
            named = named || line.find(aside.string()) != std::string::npos;
        }
        EXPECT_TRUE(named) << "the error names the kept file";
        EXPECT_FALSE(PlayerPrefs::HasKey("IsSeenTutorial_0"));
        const auto problem = PlayerPrefs::TakeOpenProblem();
        ASSERT_TRUE(problem.has_value()) << "kept for telling the player";
        EXPECT_EQ(problem->file, path.string());
        EXPECT_EQ(problem->keptAs, aside.string());
        EXPECT_FALSE(problem->reason.empty());
        EXPECT_TRUE(problem->saving);
        EXPECT_FALSE(PlayerPrefs::TakeOpenProblem().has_value()) << "told once";

        PlayerPrefs::SetInt("Coin", 7);
        PlayerPrefs::Close();
        PlayerPrefs::Open(path.string());
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 7) << "the new store saves";
        PlayerPrefs::Close();
    }
}

// A store that cannot be opened (here a folder where the file should be) is left as it is;
// the session plays on in memory, unsaved, and the problem is kept for telling the player.
TEST_F(PlayerPrefsBatchTest, AStoreThatCannotBeOpenedIsLeftAndNothingIsSaved) {
    const fs::path blocked = dataDir / "blocked" / "prefs.sqlite";
    fs::create_directories(blocked);
    PlayerPrefs::Open(blocked.string());
    const auto problem = PlayerPrefs::TakeOpenProblem();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->file, blocked.string());
    EXPECT_TRUE(problem->keptAs.empty());
    EXPECT_FALSE(problem->saving);
    EXPECT_TRUE(fs::is_directory(blocked));
    PlayerPrefs::SetInt("Coin", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 3);

    PlayerPrefs::Open(file);
    EXPECT_FALSE(PlayerPrefs::TakeOpenProblem().has_value()) << "a sound store has none";
}

TEST_F(PlayerPrefsBatchTest, ASecondDamagedStoreOnTheSameDayKeepsTheFirst) {
    // The store must let go of the file before the test overwrites it.
    PlayerPrefs::Close();
    for (int i = 0; i < 2; ++i) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Open reads them. In the second round it overwrites the fresh store that the first
        // Open created.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a database at all, not at all";
        PlayerPrefs::Open(file);
        PlayerPrefs::Close();
    }
    EXPECT_TRUE(fs::exists(dataDir / "prefs-damaged-20260101-000000.sqlite"));
    // The second kept file gets the suffix -2 and does not replace the first.
    EXPECT_TRUE(fs::exists(dataDir / "prefs-damaged-20260101-000000-2.sqlite"));
}

} // namespace
