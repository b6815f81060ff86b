#include "state/EncryptionManager.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

#include "engine/Log.h"

namespace {

// The only place the build's key is named. It is never logged.
constexpr const char* BuildKey = PELMORA_ENCRYPTION_KEY;
constexpr size_t KeySize = 32;
constexpr size_t IvSize = 16;

std::array<uint8_t, KeySize> DecodeKey(std::string_view base64Key) {
    std::array<uint8_t, KeySize> key{};
    std::vector<uint8_t> bytes;
    try {
        bytes = EncryptionManager::FromBase64(base64Key);
    } catch (const DecryptionError&) {
        bytes.clear();
    }
    if (bytes.size() != KeySize) {
        // A build with a malformed key setting cannot read or write anything it stores.
        engine::Log::Error("EncryptionManager: the encryption key setting is not Base64 of 32 bytes");
        return key;
    }
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

std::array<uint8_t, KeySize>& Key() {
    static std::array<uint8_t, KeySize> key = DecodeKey(BuildKey);
    return key;
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string EncryptionManager::ToBase64(const uint8_t* data, size_t size) {
    std::string out(4 * ((size + 2) / 3), '\0');
    if (size == 0) {
        return out;
    }
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<size_t>(written));
    return out;
}

std::string EncryptionManager::ToBase64(std::string_view bytes) {
    return ToBase64(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> EncryptionManager::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw DecryptionError("The text is not Base64: its length is not a multiple of 4");
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding++;
    if (text.size() >= 2 && text[text.size() - 2] == '=')
        padding++;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Char(text[i])) {
            throw DecryptionError("The text is not Base64: a character outside the alphabet");
        }
    }
    // Checked above to be strict Base64, so the library's decoder (which would skip
    // whitespace) sees nothing it could read leniently.
    std::vector<uint8_t> out(text.size() / 4 * 3);
    if (text.empty()) {
        return out;
    }
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (written < 0) {
        throw DecryptionError("The text is not Base64");
    }
    out.resize(static_cast<size_t>(written) - padding);
    return out;
}

std::string EncryptionManager::Encrypt(std::string_view value) {
    std::vector<uint8_t> buffer(IvSize + value.size() + IvSize);
    if (RAND_bytes(buffer.data(), static_cast<int>(IvSize)) != 1) {
        throw std::runtime_error("EncryptionManager: no random bytes for the IV");
    }
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Key().data(), buffer.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), buffer.data() + IvSize, &length,
                          reinterpret_cast<const unsigned char*>(value.data()),
                          static_cast<int>(value.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), buffer.data() + IvSize + length, &finalLength) != 1) {
        throw std::runtime_error("EncryptionManager: the cipher failed");
    }
    return ToBase64(buffer.data(), IvSize + static_cast<size_t>(length + finalLength));
}

std::string EncryptionManager::Encrypt(int32_t value) {
    return Encrypt(std::to_string(value));
}

std::string EncryptionManager::Decrypt(std::string_view value) {
    std::vector<uint8_t> bytes = FromBase64(value);
    if (bytes.size() < IvSize) {
        throw DecryptionError("The encrypted value is shorter than its IV");
    }
    size_t cipherSize = bytes.size() - IvSize;
    if (cipherSize == 0 || cipherSize % IvSize != 0) {
        throw DecryptionError("The encrypted value is not a whole number of cipher blocks");
    }
    std::string plain(cipherSize, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Key().data(), bytes.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                          bytes.data() + IvSize, static_cast<int>(cipherSize)) != 1) {
        throw DecryptionError("The encrypted value could not be decrypted");
    }
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + length,
                            &finalLength) != 1) {
        throw DecryptionError("The encrypted value has bad padding (wrong key or damaged text)");
    }
    plain.resize(static_cast<size_t>(length + finalLength));
    return plain;
}

void EncryptionManager::UseKey(std::string_view base64Key) {
    Key() = DecodeKey(base64Key);
}

void EncryptionManager::UseBuildKey() {
    Key() = DecodeKey(BuildKey);
}
