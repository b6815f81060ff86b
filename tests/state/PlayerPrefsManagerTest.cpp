/*
 * Tests the typed, encrypted layer over the raw preference store. Values are written through
 * PlayerPrefsManager, then read back through it and, where the stored form matters, directly from
 * engine::PlayerPrefs. The cases cover integers, text, JSON records and bytes, along with
 * defaults, unreadable values and reopening the file.
 */
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/EngineTest.h"

namespace {

// A plain field and an optional one, to show how a missing value is written.
struct Point {
    int32_t X = 0;
    std::optional<std::string> Label;
};

} // namespace

// A specialisation must be declared in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after. The order of the fields matches the order
// in the expected JSON text.
template <> struct JsonFields<Point> {
    static constexpr auto fields =
        std::make_tuple(JsonField{"X", &Point::X}, JsonField{"Label", &Point::Label});
};

namespace {

using PlayerPrefsManagerTest = testsupport::EngineTest;

TEST_F(PlayerPrefsManagerTest, IntsAreStoredEncryptedAndReadBack) {
    // Covers both ends of the int32 range. The lowest value is written as a subtraction because
    // 2147483648 does not fit an int.
    const int32_t values[] = {0, 1, -1, 2147483647, -2147483647 - 1, 1000};
    for (int32_t value : values) {
        PlayerPrefsManager::SetInt("Coin", value);
        EXPECT_TRUE(PlayerPrefsManager::HasKey("Coin"));
        EXPECT_EQ(PlayerPrefsManager::GetInt("Coin"), value);
        std::string raw = engine::PlayerPrefs::GetString("Coin");
        EXPECT_NE(raw, std::to_string(value));
        EXPECT_EQ(EncryptionManager::Decrypt(raw), std::to_string(value));
    }
}

TEST_F(PlayerPrefsManagerTest, DefaultsAndSetIfNotExists) {
    // Reading with a default must not store that default, as the next check shows.
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin", 7), 7);
    EXPECT_FALSE(PlayerPrefsManager::HasKey("Coin"));
    EXPECT_EQ(PlayerPrefsManager::GetString("Email", "none"), "none");

    // A stored 0 counts as existing, so the 50 below must not replace it.
    PlayerPrefsManager::SetInt("Coin", 0);
    PlayerPrefsManager::SetIntIfNotExists("Coin", 50);
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin", 7), 0);
    PlayerPrefsManager::SetIntIfNotExists("Gem", 5);
    EXPECT_EQ(PlayerPrefsManager::GetInt("Gem"), 5);

    PlayerPrefsManager::SetString("Email", "a@b.c");
    EXPECT_EQ(PlayerPrefsManager::GetString("Email"), "a@b.c");
    PlayerPrefsManager::DeleteKey("Email");
    EXPECT_FALSE(PlayerPrefsManager::HasKey("Email"));
}

TEST_F(PlayerPrefsManagerTest, UnreadableValuesThrowAndStayAsTheyAre) {
    // Plain is written past the encryption, while Word is encrypted correctly but is not a number.
    // Together with the missing key these are three different ways for GetInt to fail.
    engine::PlayerPrefs::SetString("Plain", "12");
    PlayerPrefsManager::SetString("Word", "twelve");
    for (const char* key : {"Missing", "Plain", "Word"}) {
        EXPECT_ANY_THROW(PlayerPrefsManager::GetInt(key)) << key;
    }
    EXPECT_ANY_THROW(PlayerPrefsManager::GetString("Missing"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("Plain"), "12");
}

TEST_F(PlayerPrefsManagerTest, JsonRecordsWithDeclaredNames) {
    EXPECT_FALSE(PlayerPrefsManager::GetJson<Point>("P").has_value());
    // An empty stored text is treated like a missing key and does not throw.
    engine::PlayerPrefs::SetString("P", "");
    EXPECT_FALSE(PlayerPrefsManager::GetJson<Point>("P").has_value());

    PlayerPrefsManager::SetJson("P", Point{3, std::nullopt});
    // The empty optional is written as null, so the key is kept in the record.
    EXPECT_EQ(EncryptionManager::Decrypt(engine::PlayerPrefs::GetString("P")), "{\"X\":3,\"Label\":null}");
    auto back = PlayerPrefsManager::GetJson<Point>("P");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->X, 3);
    EXPECT_FALSE(back->Label.has_value());
}

TEST_F(PlayerPrefsManagerTest, ValuesSurviveAReopenOfTheStore) {
    PlayerPrefsManager::SetInt("Level", 4);
    PlayerPrefsManager::SetString("Username", "Ravoda");
    // The length is given because the first byte is zero, which would otherwise end the text at
    // once.
    PlayerPrefsManager::SetBase64Bytes("Bytes", std::string("\x00\x01\xff", 3));
    // Fetched before Close so that the same file can be opened again; the reads after that depend
    // on what was saved to disk.
    std::string file = engine::PlayerPrefs::FilePath();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefsManager::GetInt("Level"), 4);
    EXPECT_EQ(PlayerPrefsManager::GetString("Username"), "Ravoda");
    auto bytes = PlayerPrefsManager::GetBase64Bytes("Bytes");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, (std::vector<uint8_t>{0x00, 0x01, 0xff}));
    // A missing key gives an empty result here, whereas GetString without a default throws.
    EXPECT_FALSE(PlayerPrefsManager::GetBase64Bytes("Nothing").has_value());
}

} // namespace
