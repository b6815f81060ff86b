#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/GameplayActionBase.h"
#include "engine/PlayerPrefs.h"
#include "state/EncryptionManager.h"
#include "state/JsonMapping.h"

// Typed access to the preference store with every value kept as an encrypted text
// (EncryptionManager) and saved at once. Nothing is cached: each get decrypts again.
// A read of a missing key, an unreadable text or a bad number throws; the caller's
// operation stops and the error goes to the log.
class PlayerPrefsManager {
public:
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    static void SetInt(const std::string& key, int32_t value);
    static void SetIntIfNotExists(const std::string& key, int32_t value);
    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static int32_t GetInt(const std::string& key);

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static std::string GetString(const std::string& key);

    // The record as JSON with its declared member names (JsonMapping).
    template <class T> static void SetJson(const std::string& key, const T& value) {
        SetEncrypted(key, JsonMapping::ToText(value));
    }
    // None when the key is absent or its text is empty.
    template <class T> static std::optional<T> GetJson(const std::string& key) {
        std::string stored = engine::PlayerPrefs::GetString(key);
        if (stored.empty()) {
            return std::nullopt;
        }
        return JsonMapping::FromText<T>(EncryptionManager::Decrypt(stored));
    }

    // The encrypted Base64 text of already encoded bytes (the MessagePack form), and
    // back; none when the key is absent or its text is empty.
    static void SetBase64Bytes(const std::string& key, std::string_view bytes);
    static std::optional<std::vector<uint8_t>> GetBase64Bytes(const std::string& key);

    // A list of gameplay actions as the encrypted Base64 text of its MessagePack encoding;
    // none when the key is absent or its text is empty. Malformed bytes throw.
    static void SetMessagePack(const std::string& key,
                               const Pelmora::Models::GameplayActionList& gameplayActions);
    static std::optional<Pelmora::Models::GameplayActionList> GetMessagePack(const std::string& key);

    // The raw stored text, for keeping an unreadable value aside.
    static std::string GetRawText(const std::string& key);
    static void SetRawText(const std::string& key, const std::string& text);

private:
    static void SetEncrypted(const std::string& key, const std::string& plainText);
    static std::string GetDecrypted(const std::string& key);
};
