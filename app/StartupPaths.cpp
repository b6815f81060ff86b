/*
 * Tries the paths of one run against the real file system and turns the first problem into a
 * sentence for the user. CheckStartupPaths goes through the assets, the data directory, the
 * screenshot and the log file, and returns at the first failure. The two Try helpers give only the
 * bare reason, and their callers add which path it was and what it is for. An empty string means
 * success in every function here that checks something.
 */
#include "app/StartupPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Empty when a new file can be made at `file`; the file is removed again. Otherwise why not.
std::string TryCreate(const fs::path& file) {
    // With O_EXCL an existing file makes the open fail, so the unlink below can only remove a file
    // that this call made.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    ::unlink(file.c_str());
    return {};
}

// Empty when `file` can be written: an existing file opened for appending (nothing is
// changed), or a new one made and removed again. Otherwise why not.
std::string TryWrite(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        return "it is a directory";
    }
    // exists() is also false when the status cannot be read; the open in TryCreate then supplies
    // the reason.
    if (!fs::exists(file, ec)) {
        return TryCreate(file);
    }
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    return {};
}

std::string CheckDataDir(const fs::path& dir) {
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        return "the data directory " + Quoted(dir) + " is not a directory";
    }
    if (!fs::exists(dir, ec)) {
        // Makes missing parent folders too.
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir)) {
            return "the data directory " + Quoted(dir) + " cannot be made: " + ec.message();
        }
    }
    // The process id keeps two games starting at once from meeting on the same probe name, which
    // O_EXCL would report as a failure.
    std::string why = TryCreate(dir / (".pelmora-write-check-" + std::to_string(::getpid())));
    if (!why.empty()) {
        return "the data directory " + Quoted(dir) + " cannot be written: " + why;
    }
    return {};
}

std::string CheckAssets(const fs::path& dir, const std::vector<std::string>& packaged) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        return "the assets folder " + Quoted(dir) + " does not exist";
    }
    if (!fs::is_directory(dir, ec)) {
        return "the assets folder " + Quoted(dir) + " is not a folder";
    }
    for (const auto& entry : packaged) {
        // Joining an absolute entry to `dir` gives the entry alone, so both kinds of path work
        // here.
        if (!fs::exists(dir / entry, ec)) {
            return "the assets folder " + Quoted(dir) + " lacks the packaged data: no " + Quoted(dir / entry);
        }
    }
    return {};
}

} // namespace

std::string CheckStartupPaths(const StartupPaths& paths) {
    if (std::string error = CheckAssets(paths.assetsDir, paths.packagedData); !error.empty()) {
        return error;
    }
    // Before the files, which may lie inside it.
    if (std::string error = CheckDataDir(paths.dataDir); !error.empty()) {
        return error;
    }
    if (!paths.screenshot.empty()) {
        if (std::string why = TryWrite(paths.screenshot); !why.empty()) {
            return "the screenshot " + Quoted(paths.screenshot) + " cannot be written: " + why;
        }
    }
    if (!paths.logFile.empty()) {
        if (std::string why = TryWrite(paths.logFile); !why.empty()) {
            return "the log file " + Quoted(paths.logFile) + " cannot be written: " + why;
        }
    }
    return {};
}
