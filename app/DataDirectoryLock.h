#pragma once
#include <string>

// Holds the player's data directory for this process: two games on one save would each
// overwrite the other's progress (the last writer wins). The hold is a write lock on the
// file "pelmora.lock" in the directory, which the system drops when the process ends,
// however it ends (the empty file stays). Another process asks the system who holds it.
class DataDirectoryLock {
public:
    static constexpr const char* FileName = "pelmora.lock";

    enum class Outcome {
        Held,   // this process holds the directory
        InUse,  // another process does: `holder` is its id (0 when it could not be learnt)
        Failed, // the lock file cannot be opened: `error` says why
    };

    DataDirectoryLock() = default;
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    // Takes the directory (it must exist). Writes nothing when another process holds it.
    Outcome Acquire(const std::string& directory);
    bool held() const { return _fd >= 0; }
    long holder() const { return _holder; }
    const std::string& error() const { return _error; }

    // Whether a game has used `directory` as its data directory (its lock file or its store
    // is there): the only folders a return link is left in.
    static bool IsGameDataDirectory(const std::string& directory);

private:
    int _fd = -1;
    long _holder = 0;
    std::string _error;
};
