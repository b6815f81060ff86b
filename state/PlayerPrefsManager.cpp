/*
 * Turns typed values into text, encrypts the text and keeps it in the engine's preference store.
 * Integers and strings pass through SetEncrypted and GetDecrypted; byte data takes an extra Base64
 * step, and action lists are first encoded as MessagePack. The raw text pair skips encryption in
 * both directions. Each setter ends in a save, so a caller with several related writes has to
 * group them itself.
 */
#include "state/PlayerPrefsManager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "Models/MessagePackWriter.h"
#include "Models/RecordCodec.h"

bool PlayerPrefsManager::HasKey(const std::string& key) {
    return engine::PlayerPrefs::HasKey(key);
}

void PlayerPrefsManager::DeleteKey(const std::string& key) {
    engine::PlayerPrefs::DeleteKey(key);
}

void PlayerPrefsManager::SetEncrypted(const std::string& key, const std::string& plainText) {
    engine::PlayerPrefs::SetString(key, EncryptionManager::Encrypt(plainText));
    engine::PlayerPrefs::Save();
}

// Checks for the key first, so a missing value and an undecryptable one give different errors. The
// decryption error is thrown again with the key added, keeping its type for callers that catch it.
std::string PlayerPrefsManager::GetDecrypted(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) {
        throw std::runtime_error("The preference \"" + key + "\" does not exist");
    }
    try {
        return EncryptionManager::Decrypt(engine::PlayerPrefs::GetString(key));
    } catch (const DecryptionError& e) {
        throw DecryptionError("The preference \"" + key + "\" cannot be read: " + e.what());
    }
}

void PlayerPrefsManager::SetInt(const std::string& key, int32_t value) {
    SetEncrypted(key, std::to_string(value));
}

// Tests presence alone: an existing value stays even if it cannot be read.
void PlayerPrefsManager::SetIntIfNotExists(const std::string& key, int32_t value) {
    if (!HasKey(key)) {
        SetInt(key, value);
    }
}

// The default covers just a missing key; a stored value that is damaged or no number still throws.
int32_t PlayerPrefsManager::GetInt(const std::string& key, int32_t defaultValue) {
    return HasKey(key) ? GetInt(key) : defaultValue;
}

int32_t PlayerPrefsManager::GetInt(const std::string& key) {
    std::string text = GetDecrypted(key);
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one int32_t: "12a" stops before the end, and "3000000000" is out of
    // range. Both throw instead of giving a partial value.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw std::runtime_error("The preference \"" + key + "\" is not an integer");
    }
    return value;
}

void PlayerPrefsManager::SetString(const std::string& key, const std::string& value) {
    SetEncrypted(key, value);
}

std::string PlayerPrefsManager::GetString(const std::string& key, const std::string& defaultValue) {
    return HasKey(key) ? GetString(key) : defaultValue;
}

std::string PlayerPrefsManager::GetString(const std::string& key) {
    return GetDecrypted(key);
}

void PlayerPrefsManager::SetBase64Bytes(const std::string& key, std::string_view bytes) {
    SetEncrypted(key, EncryptionManager::ToBase64(bytes));
}

// Reads the store directly because GetDecrypted would throw on a missing key, which here is a
// normal case.
std::optional<std::vector<uint8_t>> PlayerPrefsManager::GetBase64Bytes(const std::string& key) {
    std::string stored = engine::PlayerPrefs::GetString(key);
    if (stored.empty()) {
        return std::nullopt;
    }
    return EncryptionManager::FromBase64(EncryptionManager::Decrypt(stored));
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
    // Reserves an eighth more than the last encoding, at least 256 bytes: after 4000 bytes it is
    // 4500, after 100 it is 256.
    Pelmora::Models::MessagePackWriter writer(std::max<size_t>(lastSize + lastSize / 8, 256));
    Pelmora::Models::WriteValue(writer, gameplayActions);
    // Has to be read before the next line moves the writer's content out.
    lastSize = writer.Size();
    std::vector<uint8_t> bytes = std::move(writer).ToBytes();
    // The result must stay readable by GetBase64Bytes, which decrypts first and then decodes
    // Base64.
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
    return Pelmora::Models::GameplayActionBase::DeserializeList(*bytes);
}
