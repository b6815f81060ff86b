/*
 * Reads and replaces small state files whole. Write fills a temporary file beside the target and
 * renames it only after the last byte is written, and each failure before that removes the
 * temporary file.
 */
#include "platform/StateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/Log.h"

namespace platform {

std::optional<std::string> StateFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool StateFile::Write(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    // Truncating clears what an interrupted write left behind; the mode gives access to the owner
    // alone.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        engine::Log::Error("Cannot write " + temp);
        return false;
    }
    size_t written = 0;
    // One call may take only part of the text: if 4 of 10 bytes go out, the next starts at offset
    // 4 with 6 left.
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            engine::Log::Error("Cannot write " + temp);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        engine::Log::Error("Cannot replace " + path);
        return false;
    }
    return true;
}

std::string StateFile::InDataDirectory(const std::string& name) {
    std::filesystem::path dir = engine::Application::persistentDataPath();
    std::error_code error;
    // With an error code this does not throw; a missing directory shows up later, when opening the
    // file fails.
    std::filesystem::create_directories(dir, error);
    return (dir / name).string();
}

} // namespace platform
