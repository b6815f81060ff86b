/*
 * Puts a thin layer between SQLite and its default file system, counting the writes, truncations
 * and syncs of open files and raising SIGKILL when the chosen one is reached. KillAt registers the
 * layer on its first call and resets the counter on each call. From then on Open wraps each file
 * SQLite opens through it, and the forwarders pass every call to the real file behind it. The
 * counter and the kill position are shared by all files, so operations on a database and on its
 * journal count in one sequence.
 */
#include "tests/gameplay/KillingStore.h"

#include <sqlite3.h>

#include <csignal>

namespace {

// Null until the first KillAt, which makes it the mark of whether the wrapper is installed.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs killingVfs;
long killAt = -1;
long operations = 0;

// The base must stay the first member: SQLite holds only a sqlite3_file pointer, and the casts
// here rely on both having the same address.
struct KillingFile {
    sqlite3_file base;
    sqlite3_file* real; // allocated right after this struct
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<KillingFile*>(file)->real;
}

// Runs before the call is forwarded, so the operation that kills never reaches the real file. With
// killAt 2, operations 0 and 1 go through and the third raises the signal. SIGKILL cannot be
// caught, so no destructor or exit handler runs afterwards.
void Count() {
    if (killAt >= 0 && operations == killAt) {
        std::raise(SIGKILL);
    }
    ++operations;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
// Reads, locks and size queries are forwarded uncounted, because they do not change the file's
// content and would shift the kill positions.
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), p, n, at);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    Count();
    return Real(f)->pMethods->xWrite(Real(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Count();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Count();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
    return Real(f)->pMethods->xFetch(Real(f), at, n, p);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), at, p);
}

// The entries are positional and must follow the order of SQLite's own struct. Version 3 tells
// SQLite that the shared memory and the fetch calls are both present.
const sqlite3_io_methods methods = {3,
                                    Close,
                                    Read,
                                    Write,
                                    Truncate,
                                    Sync,
                                    FileSize,
                                    Lock,
                                    Unlock,
                                    CheckReservedLock,
                                    FileControl,
                                    SectorSize,
                                    DeviceCharacteristics,
                                    ShmMap,
                                    ShmLock,
                                    ShmBarrier,
                                    ShmUnmap,
                                    Fetch,
                                    Unfetch};

// SQLite allocates szOsFile bytes per file, and the real file's state lives in the part behind the
// wrapper struct. The real layer is handed its own vfs pointer, not the wrapper's.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<KillingFile*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    const int rc = realVfs->xOpen(realVfs, name, wrapped->real, flags, outFlags);
    // The real file's methods must all exist for the forwarders (the unix layer's do).
    file->pMethods = wrapped->real->pMethods && wrapped->real->pMethods->iVersion >= 3 ? &methods : nullptr;
    return rc;
}

} // namespace

namespace killingstore {

void KillAt(long count) {
    // Installing twice would make the lookup below return the wrapper itself, now the default, and
    // Open would then call itself without end.
    if (!realVfs) {
        realVfs = sqlite3_vfs_find(nullptr);
        // Copying the real layer keeps its path, delete, time and randomness functions; only the
        // name, the file size and xOpen are replaced. File deletions therefore go straight through
        // and are not counted.
        killingVfs = *realVfs;
        killingVfs.zName = "killing";
        killingVfs.szOsFile = static_cast<int>(sizeof(KillingFile)) + realVfs->szOsFile;
        killingVfs.xOpen = Open;
        sqlite3_vfs_register(&killingVfs, 1);
    }
    killAt = count;
    operations = 0;
}

long Operations() {
    return operations;
}

} // namespace killingstore
