#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <numeric>

#include "Models/GameplayActionBase.h"
#include "state/EncryptionManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/EngineTest.h"

namespace {

class EncryptionManagerTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        EncryptionManager::UseBuildKey();
        EncryptionManager::SetIvSource({});
        EngineTest::TearDown();
    }
};

// The known-answer setting of the store's format: key bytes 00..1f, IV bytes 10..1f.
constexpr const char* VectorKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

void VectorIv(uint8_t* iv, size_t size) {
    ASSERT_EQ(size, 16u);
    std::iota(iv, iv + size, uint8_t{0x10});
}

// The stored text of `plain` computed in one piece with OpenSSL, to check the encryption
// that runs piece by piece: Base64 of IV 10..1f and the AES-256-CBC ciphertext under key 00..1f.
std::string OneShotVector(const std::string& plain) {
    uint8_t key[32];
    std::iota(key, key + 32, uint8_t{0});
    std::vector<uint8_t> out(16 + plain.size() + 16);
    VectorIv(out.data(), 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    int last = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, out.data());
    EVP_EncryptUpdate(ctx, out.data() + 16, &length, reinterpret_cast<const uint8_t*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + 16 + length, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(16 + static_cast<size_t>(length + last));
    std::string text(4 * ((out.size() + 2) / 3) + 1, '\0');
    text.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<uint8_t*>(text.data()), out.data(),
                                                    static_cast<int>(out.size()))));
    return text;
}

// Texts made with the openssl command line under the vector key and IV.
TEST_F(EncryptionManagerTest, GivesTheKnownAnswersUnderAFixedIvAndReadsThemBack) {
    EncryptionManager::UseKey(VectorKey);
    int ivCalls = 0;
    EncryptionManager::SetIvSource([&](uint8_t* iv, size_t size) {
        ivCalls++;
        VectorIv(iv, size);
    });
    struct Case {
        std::string plain;
        const char* stored;
    };
    const Case cases[] = {
        {"42", "EBESExQVFhcYGRobHB0eH2rBSNDj58Lf5dQnaCNwZQc="},
        {"-7", "EBESExQVFhcYGRobHB0eH3kd4WEEoz1Eap9302Wbmrs="},
        {"", "EBESExQVFhcYGRobHB0eH1puBFcI+3GW8C5VPQLDppI="},
        // A whole block of text takes a whole block of padding.
        {"0123456789abcdef", "EBESExQVFhcYGRobHB0eH4ea25S5njX29tloBUi7cdGlCd+4wdScIb2CjLqoY2Xr"},
        {"سلام", "EBESExQVFhcYGRobHB0eH97y/Oz1gxUIm/Bh6ra6DXE="},
        {R"({"Coin":5,"Gem":null})", "EBESExQVFhcYGRobHB0eHz3eZpSf5vv3QgIBd4P1P6E9i5179w6J9HRmiBYV3vCU"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptionManager::Encrypt(c.plain), c.stored) << c.plain;
        EXPECT_EQ(EncryptionManager::Decrypt(c.stored), c.plain) << c.plain;
    }
    EXPECT_EQ(EncryptionManager::Encrypt(42), cases[0].stored);
    EXPECT_EQ(EncryptionManager::Encrypt(-7), cases[1].stored);
    EXPECT_EQ(ivCalls, 8);

    // The MessagePack form: Base64 of the bytes, encrypted. An empty queue is 0x90, "kA==".
    const char* emptyQueue = "EBESExQVFhcYGRobHB0eH4mrVomMCNwsuu2rn9EapmQ=";
    std::string stored;
    EncryptionManager::EncryptBase64Of(std::vector<uint8_t>{0x90}, stored);
    EXPECT_EQ(stored, emptyQueue);
    PlayerPrefsManager::SetMessagePack("GameplayActions", {});
    EXPECT_EQ(PlayerPrefsManager::GetRawText("GameplayActions"), emptyQueue);
    auto back = PlayerPrefsManager::GetMessagePack("GameplayActions");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->empty());
}

// The queue's form is encrypted piece by piece; lengths around the pieces' edges (3072
// bytes become 4096 Base64 characters) must give the one-piece answer.
TEST_F(EncryptionManagerTest, TheMessagePackFormMatchesTheOneShotEncryptionAtEveryLength) {
    EncryptionManager::UseKey(VectorKey);
    EncryptionManager::SetIvSource(VectorIv);
    std::string stored = "left from an earlier, longer encryption that the next one overwrites";
    for (size_t size : {0, 1, 2, 3, 4, 11, 12, 13, 3071, 3072, 3073, 6143, 6144, 6145, 20000}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 131 + 7);
        std::string base64 = EncryptionManager::ToBase64(bytes.data(), bytes.size());
        EncryptionManager::EncryptBase64Of(bytes, stored);
        EXPECT_EQ(stored, OneShotVector(base64));
        EXPECT_EQ(EncryptionManager::Encrypt(base64), stored);
        EXPECT_EQ(EncryptionManager::Decrypt(stored), base64);
        std::string plain(bytes.begin(), bytes.end());
        EXPECT_EQ(EncryptionManager::Encrypt(plain), OneShotVector(plain));
    }
}

TEST_F(EncryptionManagerTest, AnEmptyIvSourceGoesBackToRandomIvs) {
    EncryptionManager::SetIvSource(VectorIv);
    EXPECT_EQ(EncryptionManager::Encrypt("x"), EncryptionManager::Encrypt("x"));
    EncryptionManager::SetIvSource({});
    std::string first = EncryptionManager::Encrypt("x");
    EXPECT_NE(first, EncryptionManager::Encrypt("x"));
    EXPECT_EQ(EncryptionManager::Decrypt(first), "x");
}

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
