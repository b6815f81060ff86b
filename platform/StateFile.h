#pragma once
#include <optional>
#include <string>

namespace platform {

// A stand-in's own state file in the data directory. A write goes to "<path>.tmp", is
// flushed to disk, then renamed over the file, so a killed process leaves the old state or
// the new one, never a part of either.
class StateFile {
public:
    // The file's whole text; none when it does not exist or cannot be read.
    static std::optional<std::string> Read(const std::string& path);
    // False (logged) when the file could not be written; the old file then stays.
    static bool Write(const std::string& path, const std::string& text);
    // "<persistent data directory>/<name>".
    static std::string InDataDirectory(const std::string& name);
};

} // namespace platform
