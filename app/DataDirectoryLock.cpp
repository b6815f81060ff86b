/*
 * Guards a directory with a POSIX record lock over its whole lock file. Acquire opens the file,
 * asks for the lock without blocking and, when refused, asks the system which process owns it.
 * Only success keeps the descriptor, and the destructor closes it; every other path closes it
 * before returning.
 */
#include "app/DataDirectoryLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A length of 0 reaches to the end of the file however large it is, so even an empty file can be
// locked.
struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

} // namespace

DataDirectoryLock::~DataDirectoryLock() {
    if (_fd >= 0) {
        ::close(_fd);
    }
}

DataDirectoryLock::Outcome DataDirectoryLock::Acquire(const std::string& directory) {
    const fs::path file = fs::path(directory) / FileName;
    // An existing file is opened without a change; only a first game makes it.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        _error = std::strerror(errno);
        return Outcome::Failed;
    }
    // The holder may end between the refusal and the question: then try again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct flock lock = WholeFile(F_WRLCK);
        if (::fcntl(fd, F_SETLK, &lock) == 0) {
            // Closing the descriptor would drop the lock, so it stays open for the object's life.
            _fd = fd;
            return Outcome::Held;
        }
        // POSIX lets a system report a lock held elsewhere with either code; anything else is a
        // real failure.
        if (errno != EACCES && errno != EAGAIN) {
            _error = std::strerror(errno);
            ::close(fd);
            return Outcome::Failed;
        }
        struct flock probe = WholeFile(F_WRLCK);
        // F_UNLCK means that nothing blocks the lock any more, so the loop asks again. After three
        // such rounds the outcome is InUse with the holder left at 0.
        if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) {
            _holder = probe.l_pid;
            ::close(fd);
            return Outcome::InUse;
        }
    }
    ::close(fd);
    return Outcome::InUse;
}

bool DataDirectoryLock::IsGameDataDirectory(const std::string& directory) {
    std::error_code ec;
    const fs::path dir(directory);
    return fs::is_directory(dir, ec) &&
           (fs::is_regular_file(dir / FileName, ec) || fs::is_regular_file(dir / "prefs.sqlite", ec));
}
