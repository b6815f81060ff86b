#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The debug log. Callable from any thread. Lines go to stderr (unless silenced),
// to an optional file, and to an in-memory capture that tests read.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void SetFile(const std::string& path);
    static void SetEcho(bool echoToStderr);

    // Capture for tests: every line written since the last ClearCaptured().
    static void SetCapture(bool capture);
    static std::vector<LogLine> Captured();
    static std::vector<std::string> CapturedTexts();
    static bool Contains(std::string_view text);
    static void ClearCaptured();
};

} // namespace engine
