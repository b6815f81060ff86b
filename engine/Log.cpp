/*
 * Sends each log line to up to three outputs: stderr, a file opened for appending, and a list in
 * memory. They share one state, and its mutex is held for every access, so lines from different
 * threads do not mix.
 */
#include "engine/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    bool capture = false;
    std::vector<LogLine> captured;
};

LogState& State() {
    // Built on first use, so logging also works from the constructors of other static objects.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    }
    return "";
}

} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::cerr << Prefix(level) << text << '\n';
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << text << '\n';
        // Flushed after each line, so the file already holds it if the program then crashes.
        s.file.flush();
    }
    if (s.capture) {
        s.captured.push_back({level, std::string(text)});
    }
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Opening an ofstream that is already open fails, so the old file is closed first. An empty
    // path just ends file logging.
    s.file.close();
    if (!path.empty()) {
        s.file.open(path, std::ios::out | std::ios::app);
    }
}

void Log::SetEcho(bool echoToStderr) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echoToStderr;
}

void Log::SetCapture(bool capture) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.capture = capture;
    // Turning capture off also drops the lines held so far.
    if (!capture) {
        s.captured.clear();
    }
}

std::vector<LogLine> Log::Captured() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // A copy made under the lock, so the caller can read it while other threads log.
    return s.captured;
}

std::vector<std::string> Log::CapturedTexts() {
    std::vector<std::string> texts;
    // Captured takes the lock; locking here as well would deadlock, since the mutex is not
    // recursive.
    for (auto& line : Captured()) {
        texts.push_back(line.text);
    }
    return texts;
}

// An empty text matches as soon as one line is captured.
bool Log::Contains(std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& line : s.captured) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::ClearCaptured() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captured.clear();
}

} // namespace engine
