#include <gtest/gtest.h>

#include "state/EncryptionManager.h"
#include "tests/support/EngineTest.h"

namespace {

class EncryptionManagerTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        EncryptionManager::UseBuildKey();
        EngineTest::TearDown();
    }
};

// Texts made once with the openssl command line under a fixed key and IV: what an earlier
// build stored must read back in every later build that has the same key.
TEST_F(EncryptionManagerTest, ReadsTextsWrittenEarlierUnderTheSameKey) {
    EncryptionManager::UseKey("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    struct Case {
        const char* stored;
        const char* plain;
    };
    const Case cases[] = {
        {"oKGio6SlpqeoqaqrrK2ur/ppAfK6jI6tzwviyjv/aOM=", "12345"},
        {"oKGio6SlpqeoqaqrrK2ur2YappNcmivemr6YozSfX1I=", "-7"},
        {"oKGio6SlpqeoqaqrrK2ur1olLNTswC+dv4OU/6T45iU=", "{\"Coin\":5}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptionManager::Decrypt(c.stored), c.plain) << c.stored;
    }
}

TEST_F(EncryptionManagerTest, EachEncryptionHasAFreshIvAndRoundTrips) {
    std::string first = EncryptionManager::Encrypt(42);
    std::string second = EncryptionManager::Encrypt(42);
    EXPECT_NE(first, second);
    EXPECT_EQ(EncryptionManager::Decrypt(first), "42");
    EXPECT_EQ(EncryptionManager::Decrypt(second), "42");
    // IV (16) plus one padded block (16) is 32 bytes, 44 Base64 characters.
    EXPECT_EQ(first.size(), 44u);

    for (std::string text : {std::string(), std::string("a"), std::string(16, 'x'), std::string("سلام"),
                             std::string(1000, 'q')}) {
        EXPECT_EQ(EncryptionManager::Decrypt(EncryptionManager::Encrypt(text)), text);
    }
}

TEST_F(EncryptionManagerTest, RefusesTextsThatAreNotEncryptedValues) {
    std::string good = EncryptionManager::Encrypt("value");
    std::string tampered = good;
    tampered[30] = tampered[30] == 'A' ? 'B' : 'A';
    const std::string cases[] = {
        "not base64!",
        "abc",                                              // length not a multiple of 4
        "AAAA",                                             // shorter than an IV
        "AAECAwQFBgcICQoLDA0ODw==",                         // exactly an IV, no cipher block
        "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISI=", // not whole blocks
        "A=AA",
    };
    for (const auto& text : cases) {
        EXPECT_THROW(EncryptionManager::Decrypt(text), DecryptionError) << text;
    }
    EncryptionManager::UseKey("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    // Under another key the padding check fails (or, rarely, garbage comes out).
    try {
        EXPECT_NE(EncryptionManager::Decrypt(good), "value");
    } catch (const DecryptionError&) {
    }
    EncryptionManager::UseBuildKey();
    try {
        EXPECT_NE(EncryptionManager::Decrypt(tampered), "value");
    } catch (const DecryptionError&) {
    }
}

TEST_F(EncryptionManagerTest, Base64IsStandardWithPadding) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xfb\xff", "+/8="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptionManager::ToBase64(c.bytes), c.text);
        auto back = EncryptionManager::FromBase64(c.text);
        EXPECT_EQ(std::string(back.begin(), back.end()), c.bytes);
    }
}

} // namespace
