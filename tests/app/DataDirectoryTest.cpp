// The data directory belongs to one game at a time, and a return link reaches only a folder
// a game has used; nothing is made or written before those checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/app/GameProgram.h"

namespace {

namespace fs = std::filesystem;

bool WaitFor(const fs::path& file, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(DataDirectoryTest, ASecondGameOnTheSameDataDirectoryIsRefusedBeforeItWritesAnything) {
    auto dir = apptest::FreshFolder("data-dir-lock");
    const fs::path data = dir / "data";
    const fs::path firstDir = dir / "first";
    const fs::path secondDir = dir / "second";
    fs::create_directories(firstDir);
    fs::create_directories(secondDir);

    apptest::StartedGame first =
        apptest::StartGame({"--headless", "--seconds", "5", "--data-dir", data.string()}, firstDir);
    ASSERT_NE(first.pid, 0) << first.run.err;
    ASSERT_TRUE(WaitFor(data / "prefs.sqlite", std::chrono::seconds(20))) << "the first game started";

    const fs::path log = secondDir / "log.txt";
    const fs::path shot = secondDir / "shot.png";
    auto second = apptest::RunGame({"--headless", "--frames", "1", "--data-dir", data.string(), "--log",
                                    log.string(), "--screenshot", shot.string()},
                                   secondDir);
    EXPECT_TRUE(second.exited) << second.err;
    EXPECT_EQ(second.status, 2) << second.err;
    EXPECT_NE(second.err.find("pelmora: the data directory " + data.string() +
                              " is in use by another pelmora (process " + std::to_string(first.pid) + ")"),
              std::string::npos)
        << second.err;
    EXPECT_FALSE(fs::exists(log)) << "nothing written";
    EXPECT_FALSE(fs::exists(shot)) << "nothing written";

    // The desktop's link handler still hands its link over while the game runs.
    auto link = apptest::RunGame({"--data-dir", data.string(), "--open-link", "pelmora://zarinpal?Authority=A1&Status=OK"},
                                 secondDir);
    EXPECT_TRUE(link.exited) << link.err;
    EXPECT_EQ(link.status, 0) << link.err;

    auto firstRun = apptest::WaitForGame(first);
    EXPECT_TRUE(firstRun.exited) << firstRun.err;
    EXPECT_EQ(firstRun.status, 0) << firstRun.err;

    // Once the first has ended, the directory is free again.
    auto third = apptest::RunGame({"--headless", "--frames", "1", "--data-dir", data.string()}, secondDir);
    EXPECT_TRUE(third.exited) << third.err;
    EXPECT_EQ(third.status, 0) << third.err;
}

// `--open-link` checks the folder first: one no game has used is neither made nor written.
TEST(DataDirectoryTest, AReturnLinkIsLeftOnlyInAGamesDataDirectory) {
    auto dir = apptest::FreshFolder("open-link");
    const fs::path missing = dir / "missing" / "data";
    const fs::path plain = dir / "plain";
    fs::create_directories(plain);
    for (const fs::path& target : {missing, plain}) {
        SCOPED_TRACE(target.string());
        auto run = apptest::RunGame({"--data-dir", target.string(), "--open-link", "pelmora://zarinpal?Status=OK"}, dir);
        EXPECT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("is not a game's data directory"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "missing")) << "no folder made";
    EXPECT_TRUE(fs::is_empty(plain)) << "nothing written";
}

// A data directory whose name holds a line feed would write a second Exec= line into the
// desktop entry: it is refused and no entry is written.
TEST(DataDirectoryTest, TheUrlHandlerRefusesADataDirectoryWithAControlCharacter) {
    auto dir = apptest::FreshFolder("url-handler");
    const fs::path xdg = dir / "xdg";
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    auto refused = apptest::RunGame({"--data-dir", (dir / "a\nExec=/bin/sh").string(), "--install-url-handler"}, dir);
    auto installed = apptest::RunGame({"--data-dir", (dir / "100% data").string(), "--install-url-handler"}, dir);
    if (before) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_TRUE(refused.exited) << refused.err;
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find("control character"), std::string::npos) << refused.err;

    EXPECT_EQ(installed.status, 0) << installed.err;
    const std::string entry = apptest::ReadFile(xdg / "applications" / "pelmora-url-handler.desktop");
    EXPECT_NE(entry.find(" --data-dir \"" + (dir / "100%% data").string() + "\" --open-link %u\n"), std::string::npos)
        << entry;
}

} // namespace
