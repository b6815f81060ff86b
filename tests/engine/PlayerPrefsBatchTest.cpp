/*
 * Exercises grouped preference writes: nested batches, commit, rollback by exception, writes the
 * database refuses, and store files damaged on disk. Most tests look at two sides, the getters for
 * the copy in memory and CommittedStoreRows for what has reached the file, because the two may
 * differ while a batch is open. The fixture saves three values before each test, and these form
 * the state a rollback must return to. The store is one shared static, so a test that wants to
 * read back from disk has to call Close and then Open.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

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

// A write the file refuses (as a full disk would) is logged each time; the value stays in
// memory for this session and the other writes are saved.
TEST_F(PlayerPrefsBatchTest, AWriteThatFailsIsLoggedEveryTimeAndTheGameGoesOn) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // A trigger is part of the database file, so one created through this second connection also
    // applies to the store's own. It aborts inserts of the key Broken and leaves other keys alone.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Broken' "
                           "BEGIN SELECT RAISE(ABORT, 'no room left'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    // Counts over the whole captured log, so the expected numbers add up through the test: 2 after
    // the first two writes, 3 after the one in the batch.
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
        // One refused write must not take the batch down with it: Coin is still committed.
        PlayerPrefsBatch batch;
        PlayerPrefs::SetInt("Broken", 3);
        PlayerPrefs::SetInt("Coin", 150);
    }
    EXPECT_EQ(failures(), 3);
    PlayerPrefs::SetInt("Gem", 4);
    const auto rows = CommittedStoreRows(file);
    EXPECT_EQ(rows.at("Coin"), "150");
    EXPECT_EQ(rows.at("Gem"), "4");
    // None of the three attempts reached the file, although the getter returned the latest value.
    EXPECT_EQ(rows.count("Broken"), 0u);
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
             // Opening for both reading and writing keeps the rest of the file; output mode alone
             // would empty it. The 16 bytes replace the signature at the start of an SQLite file.
             std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
             stream.write("0123456789abcdef", 16);
         }},
        {"truncated to 1000 bytes", [](const fs::path& path) { fs::resize_file(path, 1000); }},
        {"truncated to its first page", [](const fs::path& path) { fs::resize_file(path, 4096); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, because the kept files would otherwise share one name and
        // the later ones would get a different suffix.
        const fs::path folder = dataDir / ("case" + std::to_string(++n));
        const fs::path path = folder / "prefs.sqlite";
        PlayerPrefs::Open(path.string());
        // About 20,000 characters of values make the file much larger than 4096 bytes, so both
        // truncations really cut data away.
        for (int i = 0; i < 200; ++i) {
            PlayerPrefs::SetString("IsSeenTutorial_" + std::to_string(i), std::string(100, 'x'));
        }
        PlayerPrefs::Close(); // the log is folded into the file
        // A leftover write-ahead log would hold part of the data outside the file that is about to
        // be damaged.
        ASSERT_FALSE(fs::exists(path.string() + "-wal"));
        c.damage(path);
        std::ifstream damagedStream(path, std::ios::binary);
        // The damaged bytes are read before Open, to prove later that the kept file is an exact
        // copy and was not repaired or rewritten.
        const std::string damaged((std::istreambuf_iterator<char>(damagedStream)), {});
        // Without this, the search for the path below could match a line logged before the damaged
        // file was opened.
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

        PlayerPrefs::SetInt("Coin", 7);
        // Closing and reopening makes the check read Coin from the new file and not from memory.
        PlayerPrefs::Close();
        PlayerPrefs::Open(path.string());
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 7) << "the new store saves";
        PlayerPrefs::Close();
    }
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
