// Input the game cannot run with is refused before the game starts: the program says what
// is wrong and exits with status 2, and nothing is saved.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/GameProgram.h"

namespace {

namespace fs = std::filesystem;

// Runs each bad input against one set of folders, then a good run on the same data directory. That
// last run shows the refusals came from the arguments and not from the setup.
TEST(StartupInputTest, UnusableInputIsRefusedBeforeTheGameStarts) {
    auto dir = apptest::FreshFolder("startup-input");
    auto good = dir / "data";
    // A plain file stands in for a data directory, for the parent of one and for an assets folder,
    // each with its own expected message.
    auto aFile = dir / "a-file";
    std::ofstream(aFile) << "not a folder";
    auto emptyAssets = dir / "empty-assets";
    fs::create_directories(emptyAssets);
    // Holds both resource files but no AssetBundles folder, so the refusal has to name
    // gameplayconfigs, unlike the wholly empty folder above.
    auto halfAssets = dir / "half-assets";
    fs::create_directories(halfAssets / "Resources");
    fs::copy_file(fs::path(PELMORA_ASSETS_DIR) / "Resources/Localization.csv",
                  halfAssets / "Resources/Localization.csv");
    fs::copy_file(fs::path(PELMORA_ASSETS_DIR) / "Resources/Settings.json",
                  halfAssets / "Resources/Settings.json");
    // The packaged configuration without its version folder: its files one level too high,
    // or none at all.
    auto noVersion = dir / "no-version-assets";
    auto noFiles = dir / "no-files-assets";
    for (const auto& assets : {noVersion, noFiles}) {
        fs::create_directories(assets / "Resources");
        fs::create_directories(assets / "AssetBundles/gameplayconfigs/assets/gameplayconfigs");
        for (const char* file : {"Resources/Localization.csv", "Resources/Settings.json"}) {
            fs::copy_file(fs::path(PELMORA_ASSETS_DIR) / file, assets / file);
        }
    }
    // Only noVersion gets a file. Both trees have the same folders, so this file alone separates
    // the "no version folder" case from "no configuration files".
    std::ofstream(noVersion / "AssetBundles/gameplayconfigs/assets/gameplayconfigs/stages.json") << "[]";

    struct Case {
        std::vector<std::string> args;
        std::string says; // part of what the program prints
    };
    // The /proc cases fail even for root, since new files and folders cannot be made there. Among
    // the seconds, 1e400 is beyond the range of a double, 1e308 fits in one and must still be
    // refused, and 2147483648 is one more than the largest signed 32-bit integer.
    const Case cases[] = {
        {{"--data-dir", aFile.string()}, "is not a directory"},
        {{"--data-dir", (aFile / "below").string()}, "cannot be made"},
        {{"--data-dir", "/proc/pelmora"}, "cannot be made"},
        {{"--data-dir", "/proc"}, "cannot be written"},
        {{"--data-dir", ""}, "--data-dir needs a directory"},
        {{"--assets", (dir / "no-such-assets").string()}, "does not exist"},
        {{"--assets", aFile.string()}, "is not a folder"},
        {{"--assets", emptyAssets.string()}, "lacks the packaged data"},
        {{"--assets", halfAssets.string()}, "gameplayconfigs"},
        {{"--log", dir.string()}, "it is a directory"},
        {{"--log", (dir / "missing" / "log.txt").string()}, "cannot be written"},
        {{"--log", "/proc/pelmora.log"}, "cannot be written"},
        {{"--log", ""}, "--log needs a file"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e400"}, "--seconds"},
        {{"--seconds", "1e308"}, "--seconds"},
        {{"--seconds", "2147483648"}, "--seconds"},
        {{"--assets", noVersion.string()}, "no version folder"},
        {{"--assets", noFiles.string()}, "no configuration files"},
        {{"--screenshot", (dir / "missing" / "shot.png").string()}, "cannot be written"},
        {{"--screenshot", dir.string()}, "it is a directory"},
    };
    for (const auto& c : cases) {
        std::string shown = c.args[0] + " '" + c.args[1] + "'";
        SCOPED_TRACE(shown);
        std::vector<std::string> args = {"--headless", "--frames", "1"};
        // Cases about another option get a usable data directory, so that option is the one bad
        // input; a --data-dir case brings its own and must not name two.
        if (c.args[0] != "--data-dir") {
            args.insert(args.end(), {"--data-dir", good.string()});
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = apptest::RunGame(args, dir);
        EXPECT_TRUE(run.exited) << run.err;
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // The good run at the end finds this same text in its log, so its absence here does mean
        // that no scene was loaded.
        EXPECT_EQ(run.err.find("Loaded scene"), std::string::npos) << "the game started";
        EXPECT_FALSE(fs::exists(good / "prefs.sqlite")) << "something was saved";
    }
    // The same folders, usable, start the game.
    auto run = apptest::RunGame({"--headless", "--frames", "1", "--data-dir", good.string(), "--log",
                                 (dir / "log.txt").string(), "--screenshot", (dir / "shot.png").string()},
                                dir);
    EXPECT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    // Shows that a started game does create this file, which gives the check inside the loop its
    // meaning.
    EXPECT_TRUE(fs::exists(good / "prefs.sqlite"));
    EXPECT_NE(apptest::ReadFile(dir / "log.txt").find("Loaded scene Loading"), std::string::npos);
}

} // namespace
