#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/Signal.h"

namespace engine {

// The persistent key-value store of strings, ints and floats, backed by one SQLite table
// ("prefs.sqlite" in the persistent data directory). Main thread only.
//
// Reads come from an in-memory copy loaded when the store opens; every write changes the
// copy and the file together, so reads always agree with what is (or will be) on disk.
//
// Outside a batch every write is its own committed transaction: nothing written before the
// process is killed is lost.
//
// Inside a batch (a `PlayerPrefsBatch` alive on the stack) the writes, deletes and `Save`s
// of a step that must agree are held in one transaction, committed when the outermost
// batch ends, so a killed process keeps all of them or none:
//
//   {
//       engine::PlayerPrefsBatch batch;      // the level's result is saved whole or not at all
//       GameplayProgressManager::FinishLevel(stage, level, stars);
//       GeneralResourcesManager::GiveRewardToPlayer(coins, 0);
//   }                                        // one commit here
//
// - A batch opened while another is alive joins it: only the outermost end commits.
// - An exception that leaves a batch's scope rolls back what was written since that batch
//   began, on disk and in the memory copy (the outermost one: the whole batch), then runs
//   the rollback callbacks (`OnRollback`) so that owners of in-memory state read the store
//   again. The exception goes on.
// - `WhenCommitted` holds work that must only follow a commit (telling the server): it
//   runs after the outermost commit, or at once outside a batch, and never after a
//   rollback.
// - A batch must not span a suspension (co_await) or a frame.
//
// Damaged files: a store that cannot be opened, fails its integrity check or was emptied
// (0 bytes) is moved aside under a dated name ("prefs-damaged-YYYYMMDD-HHMMSS.sqlite", with
// its "-wal" and "-shm") in the same directory, the move is logged as an error naming that
// file, and a new empty store is started. A sound file that cannot be used (no permission)
// is left where it is and the session plays on unsaved. Either is kept as the store's
// `OpenProblem` until the start-up takes it to tell the player.
//
// Failed saves (a full disk): a batch whose commit fails, or one of whose writes the file
// refuses, is undone as a whole, in the file and in the memory copy, exactly as an
// exception would undo it (its rollback callbacks run, its `WhenCommitted` work is
// dropped); the game goes on from the state before it. A write outside a batch that fails
// is logged each time and keeps its value in memory for the session. Each failure is
// logged and raises `SaveFailed` with the reason, so the player can be told.
class PlayerPrefs {
public:
    // What went wrong as the store was opened.
    struct OpenProblem {
        std::string file;   // the store's file
        std::string keptAs; // where the unreadable file was moved; empty when it stayed
        std::string reason; // why it could not be used
        bool saving = true; // false: nothing is saved in this session
    };

    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes are already durable, each its own committed transaction (inside a batch, the
    // batch's one commit); nothing is left to do.
    static void Save();

    // Whether a batch is open.
    static bool IsInBatch();
    // Runs `callback` once the writes made so far are committed (see above).
    static void WhenCommitted(std::function<void()> callback);
    // Inside a batch: `callback` runs after each rollback of it (an inner batch's too), once
    // the memory copy is restored; `owner` registers once per batch. Outside a batch:
    // nothing (there is nothing to roll back).
    static void OnRollback(const void* owner, std::function<void()> callback);

    // Opens the store at `file` (default: "prefs.sqlite" in the persistent data directory
    // on first use). Closing lets a test open a fresh store or reopen the same one; a
    // batch must not be open.
    static void Open(const std::string& file);
    static void Close();
    static std::string FilePath();
    // Transactions committed since the process started (for benchmarks).
    static unsigned long long CommitCount();

    // The problem met by the last open, once: a second call gives none.
    static std::optional<OpenProblem> TakeOpenProblem();
    // Raised after a write or a batch could not be saved (see above), with the reason; a
    // batch's memory copy is already restored. Subscribers run inside the batch's end.
    static Signal<const std::string&>& SaveFailed();
    // For tests: while on, SQLite refuses every commit (as on a full disk) and rolls it back.
    static void FailCommits(bool fail);
};

// A write batch of the preference store (see PlayerPrefs): the scope's writes are
// committed as one transaction at the end of the outermost batch, or rolled back when an
// exception leaves the scope.
class PlayerPrefsBatch {
public:
    PlayerPrefsBatch();
    ~PlayerPrefsBatch();
    PlayerPrefsBatch(const PlayerPrefsBatch&) = delete;
    PlayerPrefsBatch& operator=(const PlayerPrefsBatch&) = delete;

private:
    int _uncaughtExceptions;
};

} // namespace engine
