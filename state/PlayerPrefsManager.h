#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/GameplayActionBase.h"
#include "engine/PlayerPrefs.h"
#include "state/EncryptionManager.h"
#include "state/Configs/JsonMapping.h"

// Typed access to the preference store with every value kept as an encrypted text
// (EncryptionManager) and saved at once. Nothing is cached: each get decrypts again.
//
// A stored value that cannot be read (not this build's encrypted text, or not of the form
// asked for) must not stop the start-up or any step: it is logged once, its stored text is
// copied to the key followed by `UnreadableSuffix` ("Coin_unreadable") for a later look,
// and it reads as absent: the default, none, or for the reads without a default 0 or an
// empty text; `SetIntIfNotExists` writes over it. The value stays until it is written.
// Only a read without a default of a key that does not exist throws.
class PlayerPrefsManager {
public:
    static constexpr const char* UnreadableSuffix = "_unreadable";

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
    // None when the key is absent, its text is empty or it cannot be read.
    template <class T> static std::optional<T> GetJson(const std::string& key) {
        std::string stored = engine::PlayerPrefs::GetString(key);
        if (stored.empty()) {
            return std::nullopt;
        }
        try {
            return JsonMapping::FromText<T>(EncryptionManager::Decrypt(stored));
        } catch (const std::exception& e) {
            KeepAside(key, stored, e.what());
            return std::nullopt;
        }
    }

    // The encrypted Base64 text of already encoded bytes (the MessagePack form), and
    // back; none when the key is absent, its text is empty or it cannot be read.
    static void SetBase64Bytes(const std::string& key, std::string_view bytes);
    static std::optional<std::vector<uint8_t>> GetBase64Bytes(const std::string& key);

    // A list of gameplay actions as the encrypted Base64 text of its MessagePack encoding;
    // none when the key is absent, its text is empty or it cannot be read.
    static void SetMessagePack(const std::string& key,
                               const Pelmora::Models::GameplayActionList& gameplayActions);
    static std::optional<Pelmora::Models::GameplayActionList> GetMessagePack(const std::string& key);

    // The raw stored text, for keeping an unreadable value aside.
    static std::string GetRawText(const std::string& key);
    static void SetRawText(const std::string& key, const std::string& text);

private:
    static void SetEncrypted(const std::string& key, const std::string& plainText);
    // The plain text of the stored value; none when it is absent or cannot be read.
    static std::optional<std::string> ReadDecrypted(const std::string& key);
    static std::optional<int32_t> ReadInt(const std::string& key);
    // Logs an unreadable value and copies its text aside, once for each text of a key.
    static void KeepAside(const std::string& key, const std::string& stored, const std::string& why);
};
