/*
 * Runs GameplayConfigsManager against real folders: a test writes a packaged set of JSON files,
 * calls Initialize, and checks the installed copy by its version, its file texts and the log. The
 * packaged set is plain text, while the installed one is encrypted and lies in a folder named
 * after its version. Snapshots of whole folders show what an operation wrote or left alone. The
 * package has to be in place before Initialize runs, because that call decides whether to unpack.
 * The update tests build on this by starting from an installed 1.0.0 and applying lists of changed
 * files to it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "state/Configs/OutroPage.h"
#include "state/GameplayConfigsManager.h"
#include "tests/support/EngineTest.h"
#include "engine/Runtime.h"

namespace fs = std::filesystem;

namespace {

// Target type for ReadFile, with a field for each kind of value the tests read: whole number,
// flag, float, enum, nested list and optional text. A key missing from the JSON leaves the default
// given here.
struct Sample {
    int32_t ID = 0;
    int32_t RewardXP = 0;
    bool IsDelay = false;
    float Time = 0;
    // Kitchen is the default because the tests expect LevelSelection and Restaurant, so a value
    // that was never read can't pass for a parsed one.
    Pelmora::Models::OutroPage OutroPage = Pelmora::Models::OutroPage::Kitchen;
    std::vector<std::vector<std::string>> Orders;
    std::optional<std::string> Name;
};

} // namespace

// A specialization can't be declared inside the unnamed namespace, so that namespace is closed
// before it and opened again after it. The names are spelled as in the struct, while the test
// files spell them in other cases.
template <> struct JsonFields<Sample> {
    static constexpr auto fields =
        std::make_tuple(JsonField{"ID", &Sample::ID}, JsonField{"RewardXP", &Sample::RewardXP},
                        JsonField{"IsDelay", &Sample::IsDelay}, JsonField{"Time", &Sample::Time},
                        JsonField{"OutroPage", &Sample::OutroPage}, JsonField{"Orders", &Sample::Orders},
                        JsonField{"Name", &Sample::Name});
};

namespace {

// Binary mode keeps the bytes as they are on disk, which matters when encrypted texts are compared
// or changed. A file that can't be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates the missing parent folders and replaces a file that is already there. The stream is a
// temporary, so the file is closed by the end of the statement and can be read on the next line.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every file below a folder with its text, by relative path.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Skips each file whose name starts with prefs.sqlite, such as prefs.sqlite-wal. Tests
        // that snapshot all of dataDir would otherwise fail when the preferences are written.
        if (entry.is_regular_file() && entry.path().filename().string().rfind("prefs.sqlite", 0) != 0) {
            // The generic form has forward slashes on every platform, so keys like
            // "1.0.0/stages.json" can be looked up anywhere.
            files[fs::relative(entry.path(), folder).generic_string()] = ReadText(entry.path());
        }
    }
    return files;
}

// Gives each test its own packaged folder below dataDir and leaves nothing installed. Tests
// package a set first and then call Initialize themselves.
class GameplayConfigsManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assetsDir = dataDir / "packaged";
        // Has to come before the first use of BundleFolder(), which the tests expect to lie below
        // this path: removing assetsDir is how they take the package away.
        engine::Application::SetAssetsPath(assetsDir.string());
    }
    void TearDown() override {
        EngineTest::TearDown();
    }

    // A packaged set of one version.
    void Package(const std::string& version, const std::map<std::string, std::string>& files) {
        // Removes the earlier package, so that just one version is on offer when Initialize looks
        // for it.
        fs::remove_all(assetsDir);
        for (const auto& [path, text] : files) {
            WriteText(GameplayConfigsManager::BundleFolder() / "assets" / "gameplayconfigs" / version / path,
                      text);
        }
    }
    // Five files, a count that several tests check. Levels 2 and 10 tell number order from text
    // order, and kababi_extra_customers has no level number, so it must not be listed as a level.
    void PackageDefault(const std::string& version) {
        Package(version, {{"stages.json", "[]"},
                          {"kababi/levels/kababi_1.json", R"({"id": 1})"},
                          {"kababi/levels/kababi_2_with_extra_reward.json", R"({"id": 2})"},
                          {"kababi/levels/kababi_10.json", R"({"id": 10})"},
                          {"kababi/levels/kababi_extra_customers.json", R"({"id": 99})"}});
    }
    fs::path Installed() const { return GameplayConfigsManager::InstalledFolder(); }

    fs::path assetsDir;
};

TEST_F(GameplayConfigsManagerTest, FirstStartUnpacksEveryFileEncrypted) {
    PackageDefault("1.0.0");
    GameplayConfigsManager::Initialize();
    ASSERT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), "1.0.0");
    EXPECT_EQ(GameplayConfigsManager::ConfigsRootPath(), Installed() / "1.0.0");
    auto files = Snapshot(Installed());
    ASSERT_EQ(files.size(), 5u);
    // The stored text must differ from the plain JSON and still decrypt to it, which shows that
    // unpacking encrypts the files.
    EXPECT_NE(files["1.0.0/stages.json"], "[]");
    EXPECT_EQ(EncryptionManager::Decrypt(files["1.0.0/stages.json"]), "[]");
    EXPECT_EQ(EncryptionManager::Decrypt(files["1.0.0/kababi/levels/kababi_10.json"]), R"({"id": 10})");
    // Nothing is left beside the installed folder.
    for (const auto& entry : fs::directory_iterator(Installed().parent_path())) {
        EXPECT_EQ(entry.path().filename(), "gameplayconfigs");
    }
}

// The installed version is the name of its folder, so a case needs only a folder and one file. The
// two sets hold different texts, which shows which one is read afterwards.
TEST_F(GameplayConfigsManagerTest, UnpacksOnlyANewerPackagedSet) {
    struct Case {
        std::string installed;
        std::string packaged;
        bool replaced;
    };
    // Parts compare as numbers, so 1.10.0 is newer than 1.9.0. A missing part ranks below a zero:
    // 1.2 is replaced by 1.2.0, but 1.2.0 is kept when 1.2 is packaged. A leading v doesn't count.
    const Case cases[] = {
        {"1.2.0", "1.2", false},    {"v1.2.0", "1.2", false},  {"1.2.0", "v1.2", false},
        {"1.10.0", "1.9.0", false}, {"1.0.0", "1.0.0", false}, {"1.0.0", "1.0.1", true},
        {"1.2", "1.2.0", true},     {"1.9.0", "1.10.0", true},
    };
    for (const auto& c : cases) {
        // Clears the result of the case before, since a second version folder would make it
        // unclear which set is installed.
        fs::remove_all(Installed());
        WriteText(Installed() / c.installed / "stages.json", EncryptionManager::Encrypt("installed"));
        Package(c.packaged, {{"stages.json", "packaged"}});
        // Without this the message of an earlier case would still be found in a case that does
        // replace the set.
        engine::Log::ClearCaptured();
        GameplayConfigsManager::Initialize();
        std::string expected = c.replaced ? c.packaged : c.installed;
        EXPECT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), expected)
            << c.installed << " " << c.packaged;
        // The name "Stages" finds stages.json: the lookup lowers the case and adds the extension.
        EXPECT_EQ(GameplayConfigsManager::ReadFileText({"Stages"}), c.replaced ? "packaged" : "installed");
        EXPECT_EQ(
            engine::Log::Contains("AssetBundle version is older or equal to the version of existing data in "
                                  "the persistentDataPath"),
            !c.replaced);
    }
}

TEST_F(GameplayConfigsManagerTest, CompareVersions) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    const Case cases[] = {
        {"1.2", "1.2", 0},       {"1.2", "1.2.0", -1},    {"1.2.0", "1.2", 1},    {"v1.10", "1.9", 1},
        {"vv1.0.0", "1.0.0", 0}, {"1.0.0.1", "1.0.0", 1}, {"0.9.9.9", "1.0", -1}, {"2.0", "10.0", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameplayConfigsManager::CompareVersions(c.a, c.b), c.result) << c.a << " " << c.b;
    }
    // A version has two to four parts, each made of digits only. These break that with too few or
    // too many parts, an empty part, letters, a sign or a space, and the last has a number too
    // large for 32 bits.
    for (const char* bad :
         {"", "1", "1.2.3.4.5", "1..2", "latest", "../x", "1.-2", "1.2 ", "x1.2", "1.99999999999"}) {
        EXPECT_THROW(GameplayConfigsManager::CompareVersions(bad, "1.0"), std::invalid_argument) << bad;
    }
}

TEST_F(GameplayConfigsManagerTest, APackagedSetThatCannotBeLoadedInstallsNothing) {
    struct Case {
        std::function<void()> prepare;
        std::string log;
    };
    // Three ways to have no usable package, each with its own message: the folder is missing, the
    // folder is empty, or a plain file stands where the folder should be.
    const Case cases[] = {
        {[&] { fs::remove_all(assetsDir); }, "Failed to load AssetBundle: "},
        {[&] {
             fs::remove_all(assetsDir);
             fs::create_directories(GameplayConfigsManager::BundleFolder());
         },
         "AssetBundle has no assets."},
        {[&] {
             fs::remove_all(assetsDir);
             WriteText(GameplayConfigsManager::BundleFolder(), "x");
         },
         "AssetBundle is Null"},
    };
    for (const auto& c : cases) {
        // Drops what the case before left in memory, so that Initialize starts afresh.
        engine::Runtime::ResetAll();
        engine::Log::ClearCaptured();
        c.prepare();
        GameplayConfigsManager::Initialize();
        EXPECT_FALSE(GameplayConfigsManager::GameplayConfigsVersion().has_value());
        bool found = false;
        for (const auto& line : LogTexts()) {
            // Compares only the start of a line, so a message may go on with details such as a
            // path.
            found = found || line.rfind(c.log, 0) == 0;
        }
        EXPECT_TRUE(found) << c.log;
        // With nothing installed, reading gives an empty result and doesn't throw.
        EXPECT_FALSE(GameplayConfigsManager::ReadFile<Sample>({"Stages"}).has_value());
    }
}

TEST_F(GameplayConfigsManagerTest, ReadFileMatchesCamelCaseNamesWithoutRegardToCase) {
    // Mixes the spelling of the keys, gives a whole number for a float, names the enum value in
    // one file and numbers it in the other, and adds a nested key that Sample doesn't have, which
    // must be skipped.
    Package("1.0.0",
            {{"kababi/kababitasks.json",
              R"({"id": 7, "rewardXP": 15, "ISDELAY": true, "time": 12, "outroPage": "levelSelection",
                           "orders": [["Bread", "Rice"], []], "unknown": {"deep": [1, 2]}})"},
             {"stages.json", R"({"outroPage": 1, "name": null})"}});
    GameplayConfigsManager::Initialize();
    auto sample = GameplayConfigsManager::ReadFile<Sample>({"Kababi", "KababiTasks"});
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->ID, 7);
    EXPECT_EQ(sample->RewardXP, 15);
    EXPECT_TRUE(sample->IsDelay);
    EXPECT_FLOAT_EQ(sample->Time, 12.0f);
    EXPECT_EQ(sample->OutroPage, Pelmora::Models::OutroPage::LevelSelection);
    EXPECT_EQ(sample->Orders, (std::vector<std::vector<std::string>>{{"Bread", "Rice"}, {}}));
    EXPECT_FALSE(sample->Name.has_value());

    auto other = GameplayConfigsManager::ReadFile<Sample>({"Stages"});
    ASSERT_TRUE(other.has_value());
    // The number 1 stands for Restaurant here, so an enum is accepted by number as well as by
    // name.
    EXPECT_EQ(other->OutroPage, Pelmora::Models::OutroPage::Restaurant);
    EXPECT_EQ(other->ID, 0);

    // A file that doesn't exist gives an empty result, unlike a damaged one, which throws.
    EXPECT_FALSE(GameplayConfigsManager::ReadFile<Sample>({"Pizza", "PizzaTasks"}).has_value());
}

TEST_F(GameplayConfigsManagerTest, ATamperedOrUnfittingFileIsReportedAndThrows) {
    // Files a and e are spoiled after the unpack, and the others are encrypted properly but don't
    // fit Sample. The largest float is about 3.4e38, so -3.5e38 is just outside the range on the
    // negative side.
    Package("1.0.0", {{"a.json", R"({"id": 1})"},
                      {"b.json", R"({"id": "one"})"},
                      {"c.json", R"({"id": 1.5})"},
                      {"d.json", "{not json"},
                      // Beyond a float: the time would be infinite.
                      {"f.json", R"({"time": 1e39})"},
                      {"g.json", R"({"time": -3.5e38})"},
                      // A whole number written with a fraction part, beyond any integer.
                      {"h.json", R"({"id": 3.3e31})"}});
    GameplayConfigsManager::Initialize();
    fs::path file = Installed() / "1.0.0" / "a.json";
    std::string text = ReadText(file);
    // Picks a letter that differs from the one already there, so the text is changed whatever it
    // held.
    text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
    WriteText(file, text);
    // Written without Encrypt, so this file can't be decrypted to JSON.
    WriteText(Installed() / "1.0.0" / "e.json", "%%%");
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        engine::Log::ClearCaptured();
        EXPECT_ANY_THROW(GameplayConfigsManager::ReadFile<Sample>({name})) << name;
        EXPECT_FALSE(LogTexts().empty()) << name;
    }
}

TEST_F(GameplayConfigsManagerTest, LevelsOfAStageComeInLevelOrder) {
    PackageDefault("1.0.0");
    GameplayConfigsManager::Initialize();
    // Sorted by level number: as text, kababi_10 would come before kababi_2. The names lose their
    // extension but keep a suffix like _with_extra_reward.
    EXPECT_EQ(GameplayConfigsManager::GetLevelsByStage(Pelmora::Models::Stage::Kababi),
              (std::vector<std::string>{"kababi_1", "kababi_2_with_extra_reward", "kababi_10"}));
    EXPECT_TRUE(GameplayConfigsManager::GetLevelsByStage("Pizza").empty());
}

TEST_F(GameplayConfigsManagerTest, AKilledUnpackStartsCleanlyNextTime) {
    PackageDefault("1.0.1");
    // The staging and replaced folders are siblings of the installed folder, so leftovers are
    // planted beside it.
    fs::path assets = Installed().parent_path();
    // Killed while writing the staging set: a part of it, with a file half written.
    WriteText(assets / "gameplayconfigs-staging" / "1.0.1" / "stages.json", EncryptionManager::Encrypt("[]"));
    WriteText(assets / "gameplayconfigs-staging" / "1.0.1" / "kababi" / "levels" / "kababi_1.json.writing",
              "abc");
    // Killed during the swap: the old set moved aside and the new one not yet in place.
    WriteText(assets / "gameplayconfigs-replaced" / "1.0.0" / "stages.json",
              EncryptionManager::Encrypt("old"));
    GameplayConfigsManager::Initialize();
    ASSERT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), "1.0.1");
    // Exactly the five packaged files: the half-written one must not be carried over from the
    // staging folder.
    EXPECT_EQ(Snapshot(Installed()).size(), 5u);
    EXPECT_FALSE(fs::exists(assets / "gameplayconfigs-staging"));
    EXPECT_FALSE(fs::exists(assets / "gameplayconfigs-replaced"));

    // A staging leftover never replaces a complete installed set.
    WriteText(assets / "gameplayconfigs-staging" / "9.0.0" / "stages.json", "x");
    // Version 9.0.0 is higher than the installed 1.0.1, yet the staging folder is deleted without
    // being compared.
    GameplayConfigsManager::Initialize();
    EXPECT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), "1.0.1");
    EXPECT_FALSE(fs::exists(assets / "gameplayconfigs-staging"));
}

// Starts each test with the default set installed as 1.0.0. The base set-up runs first because
// packaging needs assetsDir.
class GameplayConfigsUpdateTest : public GameplayConfigsManagerTest {
protected:
    void SetUp() override {
        GameplayConfigsManagerTest::SetUp();
        PackageDefault("1.0.0");
        GameplayConfigsManager::Initialize();
    }
    using Change = Pelmora::Models::ChangedGameplayConfig;
    using Changes = std::vector<Change>;
};

TEST_F(GameplayConfigsUpdateTest, WritesAndDeletesFilesAndRenamesTheVersion) {
    // Paths come with backslashes and capitals and are stored in lower case with .json added. A
    // change with text writes the file, one without deletes it. Deleting Pizza_3, which isn't
    // there, is no failure, so the version still moves on.
    GameplayConfigsManager::UpdateGameplayConfigs("1.0.5",
                                                  Changes{Change{"Kababi\\Levels\\Kababi_7", R"({"id": 7})"},
                                                          Change{"Kababi\\Levels\\Kababi_1", std::nullopt},
                                                          Change{"Pizza\\Levels\\Pizza_3", std::nullopt},
                                                          Change{"NewStage\\Levels\\NewStage_1", "{}"}});
    ASSERT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), "1.0.5");
    EXPECT_FALSE(fs::exists(Installed() / "1.0.0"));
    auto files = Snapshot(Installed());
    EXPECT_EQ(EncryptionManager::Decrypt(files.at("1.0.5/kababi/levels/kababi_7.json")), R"({"id": 7})");
    EXPECT_EQ(files.count("1.0.5/kababi/levels/kababi_1.json"), 0u);
    EXPECT_EQ(files.count("1.0.5/newstage/levels/newstage_1.json"), 1u);
    EXPECT_EQ(GameplayConfigsManager::ReadFile<Sample>({"Kababi", "Levels", "Kababi_7"})->ID, 7);

    // Going back to the packaged set.
    GameplayConfigsManager::RemoveAll();
    EXPECT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), "1.0.0");
    EXPECT_EQ(Snapshot(Installed()).size(), 5u);
}

TEST_F(GameplayConfigsUpdateTest, NoChangesOrTheSameVersionChangeNothing) {
    // An empty or absent list leaves the version at 1.0.0, even though 1.0.5 is newer.
    GameplayConfigsManager::UpdateGameplayConfigs("1.0.5", std::vector<Change>{});
    GameplayConfigsManager::UpdateGameplayConfigs("1.0.5", std::nullopt);
    EXPECT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), "1.0.0");
    GameplayConfigsManager::UpdateGameplayConfigs("1.0.0", Changes{Change{"Stages", "[1]"}});
    EXPECT_EQ(GameplayConfigsManager::ReadFileText({"Stages"}), "[]");
}

TEST_F(GameplayConfigsUpdateTest, OutsideInputNeverPicksAPath) {
    fs::path outside = dataDir / "outside.json";
    WriteText(outside, "keep");
    // Covers all of dataDir, so a file written outside the installed folder would show up too.
    auto before = Snapshot(dataDir);
    // Parent steps, absolute paths, a drive letter, single dots, empty names and a dot inside a
    // name, with both kinds of slash.
    const char* badPaths[] = {"..\\..\\..\\outside", "..\\x",      "\\abs",   "/tmp/x",
                              "Kababi/..\\x",        "C:\\x",      "a\\.\\b", "",
                              "Kababi\\\\x",         "Kababi\\x.y"};
    for (const char* path : badPaths) {
        GameplayConfigsManager::UpdateGameplayConfigs(
            "1.0.1", Changes{Change{path, "{}"}, Change{path, std::nullopt}});
        // Puts the version back for the next path. This works because an update may also go to a
        // lower version; just an equal one is ignored.
        GameplayConfigsManager::UpdateGameplayConfigs("1.0.0", Changes{Change{path, "{}"}});
    }
    // Each pair of updates renamed the version there and back; no file changed anywhere.
    EXPECT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), "1.0.0");
    EXPECT_EQ(Snapshot(dataDir), before);
    EXPECT_EQ(ReadText(outside), "keep");

    // The version becomes a folder name, so one that doesn't parse must be refused before anything
    // is renamed.
    for (const char* version : {"../evil", "latest", "", "1", "1.0/..", "1.0.0.0.0"}) {
        GameplayConfigsManager::UpdateGameplayConfigs(version, Changes{Change{"Stages", "[2]"}});
        EXPECT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), "1.0.0") << version;
    }
    GameplayConfigsManager::UpdateGameplayConfigs(std::nullopt, Changes{Change{"Stages", "[2]"}});
    EXPECT_EQ(GameplayConfigsManager::ReadFileText({"Stages"}), "[]");
}

TEST_F(GameplayConfigsUpdateTest, AFailedChangeKeepsTheInstalledVersion) {
    // A folder where the file should go makes that write fail.
    fs::create_directories(Installed() / "1.0.0" / "kababi" / "kababitasks.json" / "x");
    GameplayConfigsManager::UpdateGameplayConfigs(
        "1.0.2", Changes{Change{"Kababi\\KababiTasks", "[]"}, Change{"Kababi\\Levels\\Kababi_3", "{}"}});
    EXPECT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), "1.0.0");
    // The changes after the failed one are still applied, in the old version's folder. Keeping the
    // old version name means the same update can be applied again.
    EXPECT_TRUE(fs::exists(Installed() / "1.0.0" / "kababi" / "levels" / "kababi_3.json"));
}

TEST_F(GameplayConfigsUpdateTest, AnUpdateReloadsTheMenuButNotALevel) {
    int menuBuilds = 0;
    engine::SceneManager::RegisterScene("MainMenu", [&](engine::Scene&) { menuBuilds++; });
    engine::SceneManager::RegisterScene("KababiGameplay", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow("KababiGameplay");
    GameplayConfigsManager::UpdateGameplayConfigs("1.0.1", Changes{Change{"Stages", "[1]"}});
    // Gives a requested reload some frames to happen, so that a count of zero means none was asked
    // for.
    driver.Step(3);
    EXPECT_EQ(menuBuilds, 0);

    engine::SceneManager::LoadSceneNow("MainMenu");
    // Loading the menu has already built it, so counting starts again here and the expected 1 is
    // the reload alone.
    menuBuilds = 0;
    GameplayConfigsManager::UpdateGameplayConfigs("1.0.2", Changes{Change{"Stages", "[2]"}});
    driver.Step(3);
    EXPECT_EQ(menuBuilds, 1);
}

} // namespace
