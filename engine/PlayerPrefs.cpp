#include "engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <unordered_map>
#include <variant>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* FileName = "prefs.sqlite";
enum class Kind { String = 0, Int = 1, Float = 2 };
using Value = std::variant<std::string, int, float>;

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::string path;
    std::unordered_map<std::string, Value> values;

    ~Store() { Close(); }

    void Close() {
        if (upsert) sqlite3_finalize(upsert);
        if (remove) sqlite3_finalize(remove);
        if (db) sqlite3_close(db);
        upsert = remove = nullptr;
        db = nullptr;
        values.clear();
    }

    void Exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string message = err ? err : "unknown error";
            sqlite3_free(err);
            Log::Error("PlayerPrefs: " + message);
        }
    }

    void Open(const std::string& file) {
        Close();
        path = file;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
            Log::Error("PlayerPrefs: cannot open " + file + ": " + sqlite3_errmsg(db));
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        sqlite3_busy_timeout(db, 2000);
        // WAL with NORMAL sync: each commit reaches the OS before the call returns, so a
        // killed process loses nothing, and a commit costs no fsync.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)", -1, &upsert,
                           nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &remove, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
        while (select && sqlite3_step(select) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                            sqlite3_column_bytes(select, 0));
            switch (static_cast<Kind>(sqlite3_column_int(select, 1))) {
            case Kind::Int: values[key] = sqlite3_column_int(select, 2); break;
            case Kind::Float: values[key] = static_cast<float>(sqlite3_column_double(select, 2)); break;
            default: {
                const unsigned char* text = sqlite3_column_text(select, 2);
                values[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                          sqlite3_column_bytes(select, 2));
            }
            }
        }
        sqlite3_finalize(select);
    }

    void EnsureOpen() {
        if (!db) {
            Open((std::filesystem::path(Application::persistentDataPath()) / FileName).string());
        }
    }

    // The value is copied once, into the in-memory copy (reusing a stored text's storage),
    // and SQLite reads it from there: large values (the action queue) are rewritten often.
    template <class T> void Write(const std::string& key, const T& input) {
        EnsureOpen();
        Value& value = values[key];
        if (auto* held = std::get_if<T>(&value)) {
            *held = input;
        } else {
            value = input;
        }
        if (!upsert) {
            return;
        }
        sqlite3_reset(upsert);
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (auto* s = std::get_if<std::string>(&value)) {
            sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::String));
            sqlite3_bind_text(upsert, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        } else if (auto* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::Int));
            sqlite3_bind_int(upsert, 3, *i);
        } else {
            sqlite3_bind_int(upsert, 2, static_cast<int>(Kind::Float));
            sqlite3_bind_double(upsert, 3, std::get<float>(value));
        }
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            Log::Error("PlayerPrefs: cannot write " + key + ": " + sqlite3_errmsg(db));
        }
        sqlite3_clear_bindings(upsert);  // the bound texts are not the statement's
    }
};

Store& S() {
    static Store store;
    return store;
}

template <class T>
const T* Find(const std::string& key) {
    auto& s = S();
    s.EnsureOpen();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

} // namespace

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { S().Write(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto* v = Find<std::string>(key);
    return v ? *v : defaultValue;
}
void PlayerPrefs::SetInt(const std::string& key, int value) { S().Write(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto* v = Find<int>(key);
    return v ? *v : defaultValue;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { S().Write(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    auto& s = S();
    s.EnsureOpen();
    return s.values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& s = S();
    s.EnsureOpen();
    s.values.erase(key);
    if (s.remove) {
        sqlite3_reset(s.remove);
        sqlite3_bind_text(s.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(s.remove);
    }
}

void PlayerPrefs::DeleteAll() {
    auto& s = S();
    s.EnsureOpen();
    s.values.clear();
    if (s.db) {
        s.Exec("DELETE FROM prefs");
    }
}

void PlayerPrefs::Save() {
    // Every write is already its own committed transaction. The write-ahead log goes back
    // into the database file by SQLite's automatic checkpoints (every 1000 pages) and at
    // close: a checkpoint at every save would make every save wait for two disk syncs.
}

void PlayerPrefs::Open(const std::string& file) { S().Open(file); }
void PlayerPrefs::Close() { S().Close(); }
std::string PlayerPrefs::FilePath() {
    S().EnsureOpen();
    return S().path;
}

} // namespace engine
