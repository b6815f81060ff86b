#include "state/EncryptionManager.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <memory>

#include "engine/Log.h"

namespace {

// The only place the build's key is named. It is never logged.
constexpr const char* BuildKey = PELMORA_ENCRYPTION_KEY;
constexpr size_t KeySize = 32;
constexpr size_t IvSize = EncryptionManager::IvSize;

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

void RandomIv(uint8_t* iv, size_t size) {
    if (RAND_bytes(iv, static_cast<int>(size)) != 1) {
        throw std::runtime_error("EncryptionManager: no random bytes for the IV");
    }
}

EncryptionManager::IvSource& Iv() {
    static EncryptionManager::IvSource source = RandomIv;
    return source;
}

constexpr size_t Base64Size(size_t bytes) { return 4 * ((bytes + 2) / 3); }
// PKCS#7 always pads, by 1 to 16 bytes.
constexpr size_t CipherSize(size_t plainBytes) { return (plainBytes / IvSize + 1) * IvSize; }

// Writes Base64(IV || AES-256-CBC(plain text)) into `out` while the plain text arrives in
// pieces: each piece goes through the cipher at once and every whole group of three
// output bytes becomes Base64 at once, so neither the plain text nor the ciphertext is
// ever held whole. `out` is sized once, to the final length, and keeps its storage.
class CipherTextWriter {
public:
    static constexpr size_t PieceSize = 3072;

    CipherTextWriter(std::string& out, size_t plainSize) : _out(out) {
        _out.resize(Base64Size(IvSize + CipherSize(plainSize)));
        uint8_t iv[IvSize];
        Iv()(iv, IvSize);
        if (!_ctx || EVP_EncryptInit_ex(_ctx.get(), EVP_aes_256_cbc(), nullptr, Key().data(), iv) != 1) {
            throw std::runtime_error("EncryptionManager: the cipher failed");
        }
        std::memcpy(_pending, iv, IvSize);
        Flush(IvSize);
    }

    void Write(const uint8_t* data, size_t size) {
        while (size > 0) {
            size_t piece = std::min(size, PieceSize);
            int length = 0;
            if (EVP_EncryptUpdate(_ctx.get(), _pending + _carry, &length, data, static_cast<int>(piece)) != 1) {
                throw std::runtime_error("EncryptionManager: the cipher failed");
            }
            Flush(_carry + static_cast<size_t>(length));
            data += piece;
            size -= piece;
        }
    }

    void Finish() {
        int length = 0;
        if (EVP_EncryptFinal_ex(_ctx.get(), _pending + _carry, &length) != 1) {
            throw std::runtime_error("EncryptionManager: the cipher failed");
        }
        size_t last = _carry + static_cast<size_t>(length);
        EVP_EncodeBlock(Out(), _pending, static_cast<int>(last));
        _written += Base64Size(last);
        assert(_written == _out.size());
    }

private:
    unsigned char* Out() { return reinterpret_cast<unsigned char*>(_out.data()) + _written; }

    // Encodes the whole groups of three among the `available` pending bytes; the rest
    // (0 to 2 bytes) waits for the next piece. The encoder's closing NUL lands where the
    // next group goes, or on the string's own terminator.
    void Flush(size_t available) {
        size_t whole = available / 3 * 3;
        if (whole > 0) {
            EVP_EncodeBlock(Out(), _pending, static_cast<int>(whole));
            _written += whole / 3 * 4;
        }
        _carry = available - whole;
        std::memmove(_pending, _pending + whole, _carry);
    }

    std::string& _out;
    size_t _written = 0;
    size_t _carry = 0;
    // A carry of up to 2 bytes, then what one update can give out (a piece plus up to a
    // block held back from the piece before).
    uint8_t _pending[2 + PieceSize + IvSize];
    CipherContext _ctx{EVP_CIPHER_CTX_new()};
};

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
    std::string out;
    CipherTextWriter writer(out, value.size());
    writer.Write(reinterpret_cast<const uint8_t*>(value.data()), value.size());
    writer.Finish();
    return out;
}

void EncryptionManager::EncryptBase64Of(std::span<const uint8_t> bytes, std::string& out) {
    CipherTextWriter writer(out, Base64Size(bytes.size()));
    // Whole groups of three bytes per piece, so that only the last piece is padded.
    constexpr size_t Piece = CipherTextWriter::PieceSize;
    static_assert(Piece % 3 == 0);
    uint8_t text[Base64Size(Piece) + 1];
    for (size_t at = 0; at < bytes.size(); at += Piece) {
        size_t piece = std::min(Piece, bytes.size() - at);
        int chars = EVP_EncodeBlock(text, bytes.data() + at, static_cast<int>(piece));
        writer.Write(text, static_cast<size_t>(chars));
    }
    writer.Finish();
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

void EncryptionManager::SetIvSource(IvSource source) {
    Iv() = source ? std::move(source) : IvSource(RandomIv);
}
