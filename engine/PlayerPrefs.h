#pragma once
#include <string>

namespace engine {

// The persistent key-value store of strings, ints and floats. Backed by one SQLite
// table in the persistent data directory; every write is its own committed
// transaction, so nothing written before the process is killed is lost. Reads come
// from an in-memory copy loaded when the store opens. Main thread only.
class PlayerPrefs {
public:
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes are already durable, each its own committed transaction; nothing is left to do.
    static void Save();

    // Opens the store at `file` (default: "prefs.sqlite" in the persistent data directory
    // on first use). Closing lets a test open a fresh store or reopen the same one.
    static void Open(const std::string& file);
    static void Close();
    static std::string FilePath();
};

} // namespace engine
