// The test game server's players file: written whole or not at all, never overwritten when
// it cannot be read, and held by one server at a time.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Models/GameplayActionBase.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/ScriptedGameServer.h"
#include "tests/support/game/ServerPlayers.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PlayersFile;
using testsupport::PlayersFileError;

// Binary mode keeps line ends as they are, so the result can be compared byte for byte with what
// was written. A file that is missing gives an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TestServerPlayersFileTest : public testsupport::EngineTest {
protected:
    // Only names the folder. Tests that put a file there by hand create the folder first.
    fs::path Folder() const { return dataDir / "server"; }
};

TEST_F(TestServerPlayersFileTest, ASavedPlayerIsReadBackWholeAndNoTemporaryFileStays) {
    {
        // Lives in a scope of its own: the folder must be released before the second PlayersFile
        // below can open it.
        PlayersFile file(Folder());
        testsupport::ServerPlayer p;
        p.PlayerID = 4;
        p.DeviceID = "abc";
        p.Coin = 1162;
        p.Gem = 9;
        p.Level = 3;
        p.XP = 42;
        Pelmora::Models::UnlockedStageData kababi;
        kababi.Stage = Pelmora::Models::Stage::Kababi;
        kababi.RefillableFoodRemainedCount = 5;
        kababi.StageItems = std::vector<Pelmora::Models::StageItem>{{"Brazier", 2, std::nullopt, {}}};
        kababi.LevelsStars = std::vector<int32_t>{3, 1};
        p.Progress.UnlockedStagesData = std::vector<Pelmora::Models::UnlockedStageData>{kababi};
        file.Players().push_back(p);
        ASSERT_TRUE(file.Save());
    }
    // A leftover temporary file would mean that the save stopped before putting the finished file
    // in place.
    EXPECT_FALSE(fs::exists(Folder() / "players.json.tmp"));
    PlayersFile again(Folder());
    ASSERT_EQ(again.Players().size(), 1u);
    const auto& p = again.Players()[0];
    EXPECT_EQ(p.DeviceID, "abc");
    EXPECT_EQ(p.Coin, 1162);
    EXPECT_EQ(p.Gem, 9);
    EXPECT_EQ(p.Level, 3);
    EXPECT_EQ(p.XP, 42);
    EXPECT_EQ(p.ItemLevel(Pelmora::Models::Stage::Kababi, "Brazier"), 2);
    ASSERT_NE(p.StageData(Pelmora::Models::Stage::Kababi), nullptr);
    EXPECT_EQ(*p.StageData(Pelmora::Models::Stage::Kababi)->LevelsStars, (std::vector<int32_t>{3, 1}));
    // The next id follows the highest one on file, 4 here, so a restarted server does not give an
    // existing player's id to a new one.
    EXPECT_EQ(again.NextPlayerID(), 5);
}

TEST_F(TestServerPlayersFileTest, AFileThatCannotBeReadStopsTheServerAndStaysAsItWas) {
    // In turn: text cut off in the middle, a list where an object belongs, a member that is not a
    // list, and a number given as text. The last two are valid JSON, so parsing alone would not
    // catch them.
    const char* damaged[] = {"{\"Players\": [{\"PlayerID\": 1, ", "[]", "{\"Players\": 3}", "{\"Players\": [{\"Coin\": \"many\"}]}"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        fs::create_directories(Folder());
        std::ofstream(Folder() / "players.json", std::ios::binary) << text;
        EXPECT_THROW(PlayersFile{Folder()}, PlayersFileError);
        // The file is compared after the throw, as a server that started afresh and saved would
        // destroy the only copy of the players.
        EXPECT_EQ(Read(Folder() / "players.json"), text);
    }
}

TEST_F(TestServerPlayersFileTest, AnOlderFileWithoutSomeMembersReadsThemAsANewPlayersValues) {
    fs::create_directories(Folder());
    std::ofstream(Folder() / "players.json") << R"({"Players": [{"PlayerID": 2, "DeviceID": "d", "Coin": 12}]})";
    PlayersFile file(Folder());
    ASSERT_EQ(file.Players().size(), 1u);
    const auto& p = file.Players()[0];
    EXPECT_EQ(p.Coin, 12);
    // The default is a new player's level 1, not zero.
    EXPECT_EQ(p.Level, 1);
    EXPECT_EQ(p.XP, 0);
    EXPECT_FALSE(p.HasFestivalState);
    // The list must be present though empty, and is asserted before it is dereferenced.
    ASSERT_TRUE(p.Progress.UnlockedStagesData);
    EXPECT_TRUE(p.Progress.UnlockedStagesData->empty());
}

TEST_F(TestServerPlayersFileTest, ASecondServerOnTheSameFolderIsRefused) {
    auto first = std::make_unique<PlayersFile>(Folder());
    EXPECT_THROW(PlayersFile{Folder()}, PlayersFileError);
    // Destroying the first holder is what frees the folder; the next line then opens it in the
    // same process.
    first.reset();
    EXPECT_NO_THROW(PlayersFile{Folder()});
}

// Every action the wire's union knows has a row in the server's rule table.
TEST_F(TestServerPlayersFileTest, EveryActionTheWireKnowsHasARule) {
    int known = 0;
    // Tries each key from 0 to 63 in a list of one entry. Keys the union does not know fail to
    // decode or give a null entry, and are skipped.
    for (int32_t key = 0; key < 64; ++key) {
        std::vector<uint8_t> list{0x91};
        const auto entry = testsupport::UnionEntry(key, {0x80});
        list.insert(list.end(), entry.begin(), entry.end());
        auto decoded = Pelmora::Models::GameplayActionBase::DeserializeList(list);
        if (!decoded || decoded->size() != 1 || !(*decoded)[0]) continue;
        ++known;
        bool ruled = false;
        for (const auto& row : testsupport::PlayerRules::Table()) ruled = ruled || row.key == key;
        EXPECT_TRUE(ruled) << "no rule for the action of key " << key;
    }
    EXPECT_EQ(known, 14);
    // Together with the loop this rules out spare and double rows: 14 known keys each have a row,
    // and there are 14 rows in all.
    EXPECT_EQ(testsupport::PlayerRules::Table().size(), 14u);
}

} // namespace
