/*
 * Passes typed values through encryption into a text store and back. A setter turns its value into
 * text or bytes, encrypts that and saves at once; a getter decrypts and then parses. When either
 * step of a read fails, KeepAside gets the text as stored, not the decrypted one, and the private
 * readers return none, which the public getters turn into their default. What lives on between
 * calls is the map of texts already set aside and the per-thread buffers of SetMessagePack.
 */
#include "state/PlayerPrefsManager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include <unordered_map>

#include "Models/MessagePackWriter.h"
#include "Models/RecordCodec.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {
// The unreadable text last kept aside for each key: a value read again and again (a header
// refreshed every second) is logged and copied once.
std::unordered_map<std::string, std::string>& KeptAside() {
    // Created at the first call, so it does not depend on the order in which static objects are
    // initialized.
    static std::unordered_map<std::string, std::string> kept;
    return kept;
}
// Once the map is cleared, an unreadable text that is still stored is logged and copied again at
// its next read.
const engine::StaticReset resetKeptAside{[] { KeptAside().clear(); }};

// Tells an absent key from an unreadable one: only the absent key throws, while an unreadable
// value passes and is read as 0 or an empty text.
void RequireKey(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) {
        throw std::runtime_error("The preference \"" + key + "\" does not exist");
    }
}
} // namespace

bool PlayerPrefsManager::HasKey(const std::string& key) {
    return engine::PlayerPrefs::HasKey(key);
}

void PlayerPrefsManager::DeleteKey(const std::string& key) {
    engine::PlayerPrefs::DeleteKey(key);
}

void PlayerPrefsManager::SetEncrypted(const std::string& key, const std::string& plainText) {
    // Encryption finishes before the store is called, so if it throws the previous value remains.
    engine::PlayerPrefs::SetString(key, EncryptionManager::Encrypt(plainText));
    engine::PlayerPrefs::Save();
}

void PlayerPrefsManager::KeepAside(const std::string& key, const std::string& stored, const std::string& why) {
    // A key seen for the first time is added and goes on to the log. A known key returns early if
    // its text is the same; a different text replaces the remembered one and is reported anew,
    // overwriting the earlier copy.
    auto [it, added] = KeptAside().try_emplace(key, stored);
    if (!added && it->second == stored) {
        return;
    }
    it->second = stored;
    const std::string aside = key + UnreadableSuffix;
    engine::Log::Error("PlayerPrefsManager: the stored \"" + key + "\" cannot be read (" + why +
                       "); it is kept under \"" + aside + "\" and read as absent");
    // Written raw because the text is already in its stored form; SetEncrypted would wrap it in a
    // second encryption.
    SetRawText(aside, stored);
}

std::optional<std::string> PlayerPrefsManager::ReadDecrypted(const std::string& key) {
    // An absent key is an ordinary case and returns none without a log entry or a copy.
    if (!engine::PlayerPrefs::HasKey(key)) {
        return std::nullopt;
    }
    std::string stored = engine::PlayerPrefs::GetString(key);
    try {
        return EncryptionManager::Decrypt(stored);
    } catch (const DecryptionError& e) {
        KeepAside(key, stored, e.what());
        return std::nullopt;
    }
}

std::optional<int32_t> PlayerPrefsManager::ReadInt(const std::string& key) {
    std::optional<std::string> text = ReadDecrypted(key);
    if (!text) {
        return std::nullopt;
    }
    int32_t value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text has to be one int32_t: "12a", " 12", "+5", an empty text and the overflowing
    // "2147483648" are all refused.
    if (error != std::errc() || end != text->data() + text->size() || text->empty()) {
        KeepAside(key, engine::PlayerPrefs::GetString(key), "not an integer");
        return std::nullopt;
    }
    return value;
}

void PlayerPrefsManager::SetInt(const std::string& key, int32_t value) {
    SetEncrypted(key, std::to_string(value));
}

void PlayerPrefsManager::SetIntIfNotExists(const std::string& key, int32_t value) {
    // Asks ReadInt, not HasKey, so an unreadable value is replaced too. ReadInt has set its text
    // aside by then, so the write does not lose it.
    if (!ReadInt(key)) {
        SetInt(key, value);
    }
}

int32_t PlayerPrefsManager::GetInt(const std::string& key, int32_t defaultValue) {
    return ReadInt(key).value_or(defaultValue);
}

int32_t PlayerPrefsManager::GetInt(const std::string& key) {
    RequireKey(key);
    return ReadInt(key).value_or(0);
}

void PlayerPrefsManager::SetString(const std::string& key, const std::string& value) {
    SetEncrypted(key, value);
}

std::string PlayerPrefsManager::GetString(const std::string& key, const std::string& defaultValue) {
    return ReadDecrypted(key).value_or(defaultValue);
}

std::string PlayerPrefsManager::GetString(const std::string& key) {
    RequireKey(key);
    return ReadDecrypted(key).value_or(std::string());
}

void PlayerPrefsManager::SetBase64Bytes(const std::string& key, std::string_view bytes) {
    SetEncrypted(key, EncryptionManager::ToBase64(bytes));
}

std::optional<std::vector<uint8_t>> PlayerPrefsManager::GetBase64Bytes(const std::string& key) {
    // Reads the store directly because an absent key and an empty text are treated alike here:
    // both give none and neither is reported.
    std::string stored = engine::PlayerPrefs::GetString(key);
    if (stored.empty()) {
        return std::nullopt;
    }
    try {
        return EncryptionManager::FromBase64(EncryptionManager::Decrypt(stored));
    } catch (const DecryptionError& e) {
        KeepAside(key, stored, e.what());
        return std::nullopt;
    }
}

std::string PlayerPrefsManager::GetRawText(const std::string& key) {
    return engine::PlayerPrefs::GetString(key);
}

void PlayerPrefsManager::SetRawText(const std::string& key, const std::string& text) {
    engine::PlayerPrefs::SetString(key, text);
    engine::PlayerPrefs::Save();
}

void PlayerPrefsManager::SetMessagePack(const std::string& key,
                                        const Pelmora::Models::GameplayActionList& gameplayActions) {
    // The whole queue is written at every change, so its encoding reuses the buffers of
    // the last one: one writer sized as the last encoding, and one text kept for the
    // encrypted form (the Base64 of the bytes is encrypted piece by piece, never built).
    thread_local size_t lastSize = 0;
    thread_local std::string text;
    // Leaves one eighth of room for growth, with at least 256 bytes: after an encoding of 8000
    // bytes the next writer starts with 9000, and the first call on a thread starts with 256.
    Pelmora::Models::MessagePackWriter writer(std::max<size_t>(lastSize + lastSize / 8, 256));
    Pelmora::Models::WriteValue(writer, gameplayActions);
    // Has to be read before ToBytes, which is called on the moved writer.
    lastSize = writer.Size();
    std::vector<uint8_t> bytes = std::move(writer).ToBytes();
    // Must produce the same form as SetBase64Bytes, since GetMessagePack reads it back through
    // GetBase64Bytes.
    EncryptionManager::EncryptBase64Of(bytes, text);
    engine::PlayerPrefs::SetString(key, text);
    engine::PlayerPrefs::Save();
}

std::optional<Pelmora::Models::GameplayActionList>
PlayerPrefsManager::GetMessagePack(const std::string& key) {
    std::optional<std::vector<uint8_t>> bytes = GetBase64Bytes(key);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return Pelmora::Models::GameplayActionBase::DeserializeList(*bytes);
    } catch (const std::exception& e) {
        // The text is fetched from the store again, because `bytes` holds only the decoded form.
        // Failures in decryption were already handled in GetBase64Bytes, so this concerns bytes
        // that are no valid action list.
        KeepAside(key, engine::PlayerPrefs::GetString(key), e.what());
        return std::nullopt;
    }
}
