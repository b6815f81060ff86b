/*
 * Checks the basic contract of the preference store: typed reads with defaults, deletion, values
 * that survive Close and Open, and writes that survive a killed process. The tests work on the
 * store set up by the shared fixture and reach the file again through its path. The last one
 * splits into two processes, where the child writes and the parent kills it and then reads.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/PlayerPrefs.h"
#include "tests/support/EngineTest.h"

class PlayerPrefsTest : public testsupport::EngineTest {};

TEST_F(PlayerPrefsTest, TypedValuesDefaultsAndDeletion) {
    using engine::PlayerPrefs;
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "") << "a missing key reads as empty text";
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 5), 5);
    PlayerPrefs::SetString("Coin", "abc");
    PlayerPrefs::SetInt("Language", 1);
    PlayerPrefs::SetFloat("MusicVolume", 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Coin"), "abc");
    EXPECT_EQ(PlayerPrefs::GetInt("Language"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.25f);
    // Coin holds text here. The typed read does not try to convert it and returns the given
    // default, -1.
    EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), -1) << "a key of another type reads as the default";
    EXPECT_TRUE(PlayerPrefs::HasKey("Language"));
    PlayerPrefs::DeleteKey("Language");
    EXPECT_FALSE(PlayerPrefs::HasKey("Language"));
    // A key with quotes, SQL and path parts must be handled as plain data. Were it pasted into a
    // statement or a file name, the write or the reads after it would fail.
    std::string odd = "IsSeenKitchenItem_../../etc'; DROP TABLE prefs;--";
    PlayerPrefs::SetString(odd, "x");
    EXPECT_EQ(PlayerPrefs::GetString(odd), "x");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));
    EXPECT_FALSE(PlayerPrefs::HasKey(odd));
}

TEST_F(PlayerPrefsTest, ValuesSurviveReopening) {
    using engine::PlayerPrefs;
    std::string file = PlayerPrefs::FilePath();
    PlayerPrefs::SetString("GameplayProgress", "{\"a\":1}");
    PlayerPrefs::SetFloat("SFXVolume", 0.5f);
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetString("GameplayProgress"), "{\"a\":1}");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SFXVolume"), 0.5f);
}

TEST_F(PlayerPrefsTest, WriteJustBeforeSigkillIsThereAtNextStart) {
    using engine::PlayerPrefs;
    std::string file = PlayerPrefs::FilePath();
    // An SQLite connection must not be carried across a fork, so the store is closed first and
    // each process opens its own.
    PlayerPrefs::Close();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerPrefs::Open(file);
        for (int i = 0; i <= 200; ++i) {
            PlayerPrefs::SetInt("Coin", i);  // as a per-frame write would
        }
        // Sent only after the last write has returned. It tells the parent that 200 should be
        // saved, so the kill cannot come in the middle of the loop.
        char c = 'k';
        (void)!write(ready[1], &c, 1);
        pause();  // killed here, without a clean exit
        // Keeps the child from running on into the parent's half of the test if pause ever
        // returns.
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Proves that the signal ended the child, so no orderly shutdown could have saved the value.
    ASSERT_TRUE(WIFSIGNALED(status));
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 200);
}
