#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace apptest {

// One run of the built `pelmora` program as a player starts it.
struct GameRun {
    bool exited = false; // false: killed at the time limit, or killed by a signal
    int status = -1;     // the exit status when `exited`
    int signal = 0;      // the signal that ended it, if one did
    std::string out;     // what it printed on standard output
    std::string err;     // what it printed on standard error
};

// Runs the program with `args` (nothing added), its output captured in `workDir`; a run
// that outlives `limit` is killed.
GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                std::chrono::milliseconds limit = std::chrono::seconds(60));

// The same in two steps, for a game that runs while the test does something else: the
// started process's id (0 with `run.err` set when it could not start), then its end.
struct StartedGame {
    int pid = 0;
    std::filesystem::path workDir;
    GameRun run;
};
StartedGame StartGame(const std::vector<std::string>& args, const std::filesystem::path& workDir);
GameRun WaitForGame(StartedGame& game, std::chrono::milliseconds limit = std::chrono::seconds(60));

// A new empty folder for one test.
std::filesystem::path FreshFolder(const std::string& name);

std::string ReadFile(const std::filesystem::path& file);

} // namespace apptest
