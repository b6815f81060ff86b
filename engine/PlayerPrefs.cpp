#include "engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* FileName = "prefs.sqlite";
constexpr const char* DamagedMark = "-damaged-";
enum class Kind { String = 0, Int = 1, Float = 2 };
using Value = std::variant<std::string, int, float>;

unsigned long long commitCount = 0;
bool failCommits = false;
const StaticReset resetFailCommits{[] { failCommits = false; }};

// A non-zero answer makes SQLite turn the commit into a rollback.
int CountCommit(void*) {
    if (failCommits) {
        return 1;
    }
    ++commitCount;
    return 0;
}

// "YYYYMMDD-HHMMSS" of the UTC clock.
std::string DateText() {
    using namespace std::chrono;
    const auto now = Clock::UtcNow();
    const auto days = floor<std::chrono::days>(now);
    const year_month_day date{days};
    const hh_mm_ss time{floor<seconds>(now - days)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02u-%02ld%02ld%02lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    return text;
}

// Moves a damaged store and its write-ahead log and shared-memory files aside, beside it
// under a dated name that is not taken yet. Returns the new name of the store file, or
// none when it could not be moved.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const fs::path folder = file.parent_path();
    const std::string stem = file.stem().string() + DamagedMark + DateText();
    const std::string extension = file.extension().string();
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = folder / (stem + (n > 1 ? "-" + std::to_string(n) : "") + extension);
        if (!fs::exists(aside, ec) && !fs::exists(aside.string() + "-wal", ec)) {
            break;
        }
    }
    if (fs::exists(file, ec)) {
        fs::rename(file, aside, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) {
            fs::rename(companion, aside.string() + suffix, ec);
            if (ec) {
                // A log left beside a new store would be replayed into it: remove it.
                fs::remove(companion, ec);
            }
        }
    }
    return aside;
}

// One open batch: where its undo entries and its commit callbacks begin, and whether its
// SQL transaction (the outermost) or savepoint (an inner one) is open; that happens at its
// first write, so a batch that writes nothing costs nothing.
struct BatchMark {
    size_t undo = 0;
    size_t whenCommitted = 0;
    bool sql = false;
};

// A key's value before a change made in a batch (none: the key did not exist).
struct Undo {
    std::string key;
    std::optional<Value> old;
};

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::string path;
    std::unordered_map<std::string, Value> values;

    std::vector<BatchMark> batches; // the open batches, outermost first
    std::vector<Undo> undo;
    std::vector<std::function<void()>> whenCommitted;
    std::vector<std::pair<const void*, std::function<void()>>> onRollback;
    // Why the open batch cannot be saved (a write the file refused); empty while it can.
    // Once set, the batch writes nothing more to the file and is undone at its end.
    std::string batchFailure;
    std::optional<PlayerPrefs::OpenProblem> openProblem;

    ~Store() { Close(); }

    void CloseHandles() {
        if (upsert) sqlite3_finalize(upsert);
        if (remove) sqlite3_finalize(remove);
        if (db) sqlite3_close(db);
        upsert = remove = nullptr;
        db = nullptr;
    }

    void Close() {
        // Closing with a batch open drops its writes (SQLite rolls the transaction back).
        CloseHandles();
        values.clear();
        batches.clear();
        undo.clear();
        whenCommitted.clear();
        onRollback.clear();
        batchFailure.clear();
    }

    bool Run(const char* sql, std::string* error = nullptr) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string message = err ? err : sqlite3_errmsg(db);
            sqlite3_free(err);
            if (error) {
                *error = message;
            } else {
                Log::Error("PlayerPrefs: " + message);
            }
            return false;
        }
        return true;
    }

    // Opens the file and reads it whole; false (with the reason) when it cannot be opened,
    // fails its integrity check or cannot be read. `damaged` tells a file that is not a
    // sound database from one that cannot be used now (locked, no permission).
    bool TryOpen(const std::string& file, std::string& error, bool& damaged) {
        damaged = false;
        auto fail = [&](std::string message) {
            const int code = db ? (sqlite3_errcode(db) & 0xff) : SQLITE_NOMEM;
            damaged = damaged || code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
            error = std::move(message);
            return false;
        };
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
            return fail(db ? sqlite3_errmsg(db) : "out of memory");
        }
        sqlite3_busy_timeout(db, 2000);
        sqlite3_commit_hook(db, CountCommit, nullptr);
        // WAL with NORMAL sync: each commit reaches the OS before the call returns, so a
        // killed process loses nothing, and a commit costs no fsync.
        if (!Run("PRAGMA journal_mode=WAL", &error) || !Run("PRAGMA synchronous=NORMAL", &error)) {
            return fail(error);
        }
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
            return fail(sqlite3_errmsg(db));
        }
        const int rc = sqlite3_step(check);
        const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        const std::string result = verdict ? reinterpret_cast<const char*>(verdict) : sqlite3_errmsg(db);
        sqlite3_finalize(check);
        if (result != "ok") {
            damaged = verdict != nullptr; // the check ran and found faults
            return fail(result);
        }
        if (!Run("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "value)",
                 &error)) {
            return fail(error);
        }
        if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)", -1,
                               &upsert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &remove, nullptr) != SQLITE_OK) {
            return fail(sqlite3_errmsg(db));
        }
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
            return fail(sqlite3_errmsg(db));
        }
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(select)) == SQLITE_ROW) {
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
        if (step != SQLITE_DONE) {
            return fail(sqlite3_errmsg(db));
        }
        return true;
    }

    void Open(const std::string& file) {
        Close();
        path = file;
        openProblem.reset();
        std::error_code ec;
        fs::create_directories(fs::path(file).parent_path(), ec);
        std::string error;
        bool damaged = false;
        // SQLite reads an emptied file as a new store: the player's save would be gone without
        // a word. The store is never empty once made (its first open writes its header).
        if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec) {
            damaged = true;
            error = "the file is empty";
        } else if (TryOpen(file, error, damaged)) {
            return;
        }
        CloseHandles();
        values.clear();
        if (!damaged) {
            // A sound file that cannot be used now (locked by another process, no permission)
            // is left as it is.
            Log::Error("PlayerPrefs: the store " + file + " cannot be opened (" + error +
                       "); nothing is saved in this session");
            openProblem = PlayerPrefs::OpenProblem{file, "", error, false};
            return;
        }
        // A damaged store would read as empty and refuse every write for good: it is kept
        // aside for a later look and the player goes on with a new one.
        std::string moveError;
        std::optional<fs::path> aside = MoveAside(file, moveError);
        if (!aside) {
            Log::Error("PlayerPrefs: the store " + file + " cannot be opened (" + error +
                       ") nor moved aside (" + moveError + "); nothing is saved in this session");
            openProblem = PlayerPrefs::OpenProblem{file, "", error, false};
            return;
        }
        Log::Error("PlayerPrefs: the store " + file + " is damaged (" + error + "); it is kept as " +
                   aside->string() + " and a new store is started");
        openProblem = PlayerPrefs::OpenProblem{file, aside->string(), error, true};
        std::string again;
        if (!TryOpen(file, again, damaged)) {
            Log::Error("PlayerPrefs: a new store cannot be made at " + file + " (" + again +
                       "); nothing is saved in this session");
            openProblem->saving = false;
            CloseHandles();
            values.clear();
        }
    }

    void EnsureOpen() {
        if (!db && path.empty()) {
            Open((fs::path(Application::persistentDataPath()) / FileName).string());
        }
    }

    // Opens the SQL transaction and savepoints of the open batches that have none yet.
    void EnsureSql() {
        if (!db || !batchFailure.empty()) {
            return;
        }
        for (size_t i = 0; i < batches.size(); ++i) {
            if (!batches[i].sql) {
                std::string error;
                batches[i].sql = Run(i == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT batch", &error);
                if (!batches[i].sql) {
                    // Without its transaction the batch's writes would be saved one by one.
                    Log::Error("PlayerPrefs: a batch cannot begin: " + error);
                    batchFailure = error;
                    return;
                }
            }
        }
    }

    // Whether a write goes to the file: not when there is none, nor in a batch that failed.
    bool Writes() const { return db && (batches.empty() || batchFailure.empty()); }

    // A write or delete the file refused: logged each time; outside a batch the player is
    // told at once, inside one the batch fails at its end.
    void Refused(const std::string& what, const std::string& reason) {
        Log::Error("PlayerPrefs: cannot " + what + ": " + reason);
        if (!batches.empty()) {
            if (batchFailure.empty()) {
                batchFailure = reason;
            }
            return;
        }
        ReportSaveFailed(reason);
    }

    static void ReportSaveFailed(const std::string& reason) {
        RunGuarded([&] { PlayerPrefs::SaveFailed().Raise(reason); }, "after a failed save");
    }

    // Inside a batch: keeps the key's value from before the change.
    void Remember(const std::string& key) {
        if (batches.empty()) {
            return;
        }
        EnsureSql();
        auto it = values.find(key);
        undo.push_back({key, it == values.end() ? std::nullopt : std::optional<Value>(it->second)});
    }

    // Outside a batch each statement commits by itself.
    void Step(sqlite3_stmt* statement, const std::string& what) {
        if (sqlite3_step(statement) != SQLITE_DONE) {
            Refused(what, sqlite3_errmsg(db));
        }
    }

    // The value is copied once, into the in-memory copy (reusing a stored text's storage),
    // and SQLite reads it from there: large values (the action queue) are rewritten often.
    template <class T> void Write(const std::string& key, const T& input) {
        EnsureOpen();
        Remember(key);
        Value& value = values[key];
        if (auto* held = std::get_if<T>(&value)) {
            *held = input;
        } else {
            value = input;
        }
        if (!upsert || !Writes()) {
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
        Step(upsert, "write " + key);
        sqlite3_clear_bindings(upsert);  // the bound texts are not the statement's
    }

    void Delete(const std::string& key) {
        EnsureOpen();
        if (values.count(key) == 0) {
            return;
        }
        Remember(key);
        values.erase(key);
        if (remove && Writes()) {
            sqlite3_reset(remove);
            sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            Step(remove, "delete " + key);
        }
    }

    void DeleteAll() {
        EnsureOpen();
        if (!batches.empty()) {
            EnsureSql();
            for (auto& [key, value] : values) {
                undo.push_back({key, std::move(value)});
            }
        }
        values.clear();
        std::string error;
        if (Writes() && !Run("DELETE FROM prefs", &error)) {
            Refused("delete every key", error);
        }
    }

    void Begin() {
        EnsureOpen();
        batches.push_back({undo.size(), whenCommitted.size(), false});
    }

    void End(bool failed) {
        if (batches.empty()) {
            return; // the store was reopened inside the batch (logged there)
        }
        const BatchMark mark = batches.back();
        batches.pop_back();
        const bool outermost = batches.empty();
        if (failed) {
            RollBack(mark, outermost);
            return;
        }
        if (!outermost) {
            if (mark.sql && batchFailure.empty()) {
                Run("RELEASE batch");
            }
            return;
        }
        std::string failure = batchFailure;
        if (failure.empty() && mark.sql) {
            if (sqlite3_get_autocommit(db)) {
                failure = "the batch's transaction ended early";
            } else {
                Run("COMMIT", &failure);
            }
        }
        if (!failure.empty()) {
            // Nothing of the batch is in the file: the memory copy goes back to it too, so
            // that no later write carries the batch's values without the rest of it.
            Log::Error("PlayerPrefs: a batch cannot be saved (" + failure + "); its writes are undone");
            RollBack(mark, true);
            ReportSaveFailed(failure);
            return;
        }
        undo.clear();
        onRollback.clear();
        std::vector<std::function<void()>> callbacks = std::move(whenCommitted);
        whenCommitted.clear();
        for (auto& callback : callbacks) {
            RunGuarded(callback, "after a commit");
        }
    }

    void RollBack(const BatchMark& mark, bool outermost) {
        for (size_t i = undo.size(); i > mark.undo; --i) {
            Undo& entry = undo[i - 1];
            if (entry.old) {
                values[entry.key] = std::move(*entry.old);
            } else {
                values.erase(entry.key);
            }
        }
        undo.resize(mark.undo);
        whenCommitted.resize(mark.whenCommitted);
        const bool open = db && !sqlite3_get_autocommit(db);
        if (mark.sql && open) {
            if (outermost) {
                Run("ROLLBACK");
            } else if (batchFailure.empty()) {
                Run("ROLLBACK TO batch");
                Run("RELEASE batch");
            }
        }
        if (outermost) {
            batchFailure.clear();
        }
        Log::Warning("PlayerPrefs: a batch is rolled back; its writes are undone");
        std::vector<std::pair<const void*, std::function<void()>>> callbacks = onRollback;
        if (outermost) {
            onRollback.clear();
        }
        for (auto& [owner, callback] : callbacks) {
            RunGuarded(callback, "after a rollback");
        }
    }

    static void RunGuarded(const std::function<void()>& callback, const char* when) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error(std::string("PlayerPrefs: a callback ") + when + " failed: " + e.what());
        } catch (...) {
            Log::Error(std::string("PlayerPrefs: a callback ") + when + " failed");
        }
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
    S().Delete(key);
}

void PlayerPrefs::DeleteAll() {
    S().DeleteAll();
}

void PlayerPrefs::Save() {
    // Every write is already its own committed transaction. The write-ahead log goes back
    // into the database file by SQLite's automatic checkpoints (every 1000 pages) and at
    // close: a checkpoint at every save would make every save wait for two disk syncs.
}

bool PlayerPrefs::IsInBatch() {
    return !S().batches.empty();
}

void PlayerPrefs::WhenCommitted(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    auto& s = S();
    if (s.batches.empty()) {
        callback();
        return;
    }
    s.whenCommitted.push_back(std::move(callback));
}

void PlayerPrefs::OnRollback(const void* owner, std::function<void()> callback) {
    auto& s = S();
    if (s.batches.empty() || !callback) {
        return;
    }
    for (const auto& entry : s.onRollback) {
        if (entry.first == owner) {
            return;
        }
    }
    s.onRollback.emplace_back(owner, std::move(callback));
}

void PlayerPrefs::Open(const std::string& file) {
    if (!S().batches.empty()) {
        Log::Error("PlayerPrefs: the store is reopened inside a batch; the batch's writes are dropped");
    }
    S().Open(file);
}
void PlayerPrefs::Close() {
    S().Close();
    S().path.clear();
}
unsigned long long PlayerPrefs::CommitCount() {
    return commitCount;
}
std::optional<PlayerPrefs::OpenProblem> PlayerPrefs::TakeOpenProblem() {
    S().EnsureOpen();
    return std::exchange(S().openProblem, std::nullopt);
}
Signal<const std::string&>& PlayerPrefs::SaveFailed() {
    static Signal<const std::string&> signal;
    return signal;
}
void PlayerPrefs::FailCommits(bool fail) {
    failCommits = fail;
}
std::string PlayerPrefs::FilePath() {
    S().EnsureOpen();
    return S().path;
}

PlayerPrefsBatch::PlayerPrefsBatch() : _uncaughtExceptions(std::uncaught_exceptions()) {
    S().Begin();
}

PlayerPrefsBatch::~PlayerPrefsBatch() {
    S().End(std::uncaught_exceptions() > _uncaughtExceptions);
}

} // namespace engine
