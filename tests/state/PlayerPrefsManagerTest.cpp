/*
 * Checks the encrypted preference layer against the raw engine store beneath it. Values go in
 * through one of the two and are read through the other, which shows both the stored form and how
 * a damaged entry is handled. Point is a small record for the JSON calls, mapped by a JsonFields
 * specialisation. The tests reuse key names such as "Coin" and "Level", so they rely on the
 * fixture giving each one a fresh store.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/EngineTest.h"

namespace {

struct Point {
    int32_t X = 0;
    std::optional<std::string> Label;
};

} // namespace

// The specialisation sits outside the unnamed namespace because it has to live in the namespace of
// its primary template. The order of the tuple is the order of the names in the text expected
// below, X before Label.
template <> struct JsonFields<Point> {
    static constexpr auto fields =
        std::make_tuple(JsonField{"X", &Point::X}, JsonField{"Label", &Point::Label});
};

namespace {

using PlayerPrefsManagerTest = testsupport::EngineTest;

TEST_F(PlayerPrefsManagerTest, IntsAreStoredEncryptedAndReadBack) {
    // The smallest int32 is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would not give an int constant.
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
    // Reading with a default must not create the key, which the next line confirms.
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin", 7), 7);
    EXPECT_FALSE(PlayerPrefsManager::HasKey("Coin"));
    EXPECT_EQ(PlayerPrefsManager::GetString("Email", "none"), "none");

    // A stored 0 counts as present: the 50 is ignored and the default 7 is not used.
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

// A value that cannot be read (written in the clear, under another build's key, or not a
// number) is logged once, copied aside under a name that says so, and reads as absent;
// the value stays until it is written. Only a missing key read without a default throws.
TEST_F(PlayerPrefsManagerTest, UnreadableValuesAreKeptAsideAndReadAsAbsent) {
    EXPECT_ANY_THROW(PlayerPrefsManager::GetInt("Missing"));
    EXPECT_ANY_THROW(PlayerPrefsManager::GetString("Missing"));

    // The sample is encrypted under a different key, and the build key is restored before anything
    // else runs. Otherwise "twelve" below would be encrypted under the wrong key too, and would no
    // longer test a readable text that is not a number.
    EncryptionManager::UseKey("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    const std::string otherBuilds = EncryptionManager::Encrypt(int32_t{40});
    EncryptionManager::UseBuildKey();
    struct Case {
        const char* name;
        std::string stored;
    };
    const Case cases[] = {
        {"in the clear", "12"},
        {"another build's key", otherBuilds},
        {"not a number", EncryptionManager::Encrypt("twelve")},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight to the engine store, so the text lands as it is, without encryption.
        // The same key serves each case, so a new bad value has to be reported again after the
        // earlier one was replaced.
        engine::PlayerPrefs::SetString("Level", c.stored);
        // Cleared for each case, so the single line expected below covers the three reads that
        // follow.
        engine::Log::ClearCaptured();
        EXPECT_EQ(PlayerPrefsManager::GetInt("Level", 1), 1);
        // The key exists, so a read without a default gives 0 here instead of throwing as
        // "Missing" does.
        EXPECT_EQ(PlayerPrefsManager::GetInt("Level"), 0);
        EXPECT_EQ(PlayerPrefsManager::GetInt("Level", 7), 7);
        EXPECT_EQ(LogTexts().size(), 1u) << "logged once";
        EXPECT_EQ(engine::PlayerPrefs::GetString("Level_unreadable"), c.stored);
        EXPECT_EQ(engine::PlayerPrefs::GetString("Level"), c.stored) << "left until written";
        PlayerPrefsManager::SetIntIfNotExists("Level", 1);
        EXPECT_EQ(PlayerPrefsManager::GetInt("Level"), 1) << "written over as an absent value";
    }

    engine::PlayerPrefs::SetString("Email", otherBuilds);
    EXPECT_EQ(PlayerPrefsManager::GetString("Email", "none"), "none");
    EXPECT_EQ(PlayerPrefsManager::GetString("Email"), "");
    // The text is valid JSON for a Point, so it is the missing encryption that makes it
    // unreadable.
    engine::PlayerPrefs::SetString("P", "{\"X\":3}");
    EXPECT_FALSE(PlayerPrefsManager::GetJson<Point>("P").has_value());
    EXPECT_EQ(engine::PlayerPrefs::GetString("P_unreadable"), "{\"X\":3}");
    // These two decrypt properly and fail one layer later, in the JSON parser and in the base64
    // decoder.
    PlayerPrefsManager::SetString("Q", "[1,");
    EXPECT_FALSE(PlayerPrefsManager::GetJson<Point>("Q").has_value());
    PlayerPrefsManager::SetString("Actions", "not base64");
    EXPECT_FALSE(PlayerPrefsManager::GetMessagePack("Actions").has_value());
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Actions_unreadable"));
}

TEST_F(PlayerPrefsManagerTest, JsonRecordsWithDeclaredNames) {
    EXPECT_FALSE(PlayerPrefsManager::GetJson<Point>("P").has_value());
    engine::PlayerPrefs::SetString("P", "");
    EXPECT_FALSE(PlayerPrefsManager::GetJson<Point>("P").has_value());

    PlayerPrefsManager::SetJson("P", Point{3, std::nullopt});
    // An absent Label is written as an explicit null, not left out.
    EXPECT_EQ(EncryptionManager::Decrypt(engine::PlayerPrefs::GetString("P")), "{\"X\":3,\"Label\":null}");
    auto back = PlayerPrefsManager::GetJson<Point>("P");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->X, 3);
    EXPECT_FALSE(back->Label.has_value());
}

TEST_F(PlayerPrefsManagerTest, ValuesSurviveAReopenOfTheStore) {
    PlayerPrefsManager::SetInt("Level", 4);
    PlayerPrefsManager::SetString("Username", "Ravoda");
    // The length is passed because the first byte is zero, which would otherwise end the string at
    // once.
    PlayerPrefsManager::SetBase64Bytes("Bytes", std::string("\x00\x01\xff", 3));
    // The path is taken while the store is still open, then used to open the same file again, so
    // the values below come from what was saved.
    std::string file = engine::PlayerPrefs::FilePath();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefsManager::GetInt("Level"), 4);
    EXPECT_EQ(PlayerPrefsManager::GetString("Username"), "Ravoda");
    auto bytes = PlayerPrefsManager::GetBase64Bytes("Bytes");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, (std::vector<uint8_t>{0x00, 0x01, 0xff}));
    EXPECT_FALSE(PlayerPrefsManager::GetBase64Bytes("Nothing").has_value());
}

} // namespace
