#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A stored value that cannot be read back: not Base64, shorter than an IV, written under
// another key, or with broken padding. The message never holds the value or the key.
class DecryptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns a value into the encrypted text kept in the preferences and the configuration
// files, and back: Base64 of a fresh random 16-byte IV followed by the AES-256-CBC
// (PKCS#7) ciphertext of the value's UTF-8 text. The key is the build's key.
class EncryptionManager {
public:
    static constexpr size_t IvSize = 16;

    static std::string Encrypt(std::string_view value);
    static std::string Encrypt(int32_t value);
    static std::string Decrypt(std::string_view value);
    // The encrypted value of the Base64 text of `bytes` (the stored form of encoded
    // records), the same text as Encrypt(ToBase64(bytes)), written into `out`, whose
    // storage is reused. The Base64 text is never built whole.
    static void EncryptBase64Of(std::span<const uint8_t> bytes, std::string& out);

    // Standard Base64 with '=' padding and no line breaks. Decoding is strict and
    // throws DecryptionError on anything else.
    static std::string ToBase64(const uint8_t* data, size_t size);
    static std::string ToBase64(std::string_view bytes);
    static std::vector<uint8_t> FromBase64(std::string_view text);

    // Tests read values written under a known key; `UseBuildKey` goes back to the build's.
    static void UseKey(std::string_view base64Key);
    static void UseBuildKey();

    // Fills the IV of each encryption (`IvSize` bytes). OpenSSL's random bytes unless a
    // test sets a fixed one; an empty source goes back to the random bytes.
    using IvSource = std::function<void(uint8_t* iv, size_t size)>;
    static void SetIvSource(IvSource source);
};
