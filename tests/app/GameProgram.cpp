/*
 * Starts the program named by PELMORA_GAME_PROGRAM as a child process and reports how it ended and
 * what it printed. StartGame sends the child's standard output and error to files in the work
 * folder, and WaitForGame reads them back once the child has been waited for, so runs that overlap
 * need different work folders. RunGame does both steps in a row.
 */
#include "tests/app/GameProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace apptest {

std::filesystem::path FreshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("pelmora-app-test-" + std::to_string(::getpid()) + "-" + name);
    // A name used twice in one process loses its earlier folder here; the process id keeps test
    // programs running side by side apart.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

StartedGame StartGame(const std::vector<std::string>& args, const std::filesystem::path& workDir) {
    std::vector<std::string> argv = {PELMORA_GAME_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& a : argv) {
        raw.push_back(a.data());
    }
    // The pointers lead into the strings of argv, which must stay unchanged until the spawn; the
    // null ends the list.
    raw.push_back(nullptr);
    auto outFile = workDir / "stdout.txt";
    auto errFile = workDir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    StartedGame game;
    game.workDir = workDir;
    int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        game.run.err = "cannot start " + argv[0];
        return game;
    }
    game.pid = pid;
    return game;
}

GameRun WaitForGame(StartedGame& game, std::chrono::milliseconds limit) {
    if (game.pid == 0) {
        return game.run;
    }
    const pid_t pid = game.pid;
    // Cleared before the wait, so a second call returns game.run instead of waiting on an id
    // already reaped.
    game.pid = 0;
    auto deadline = std::chrono::steady_clock::now() + limit;
    int wstatus = 0;
    bool killed = false;
    while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    GameRun run;
    if (killed) {
        run.err = "still running after the time limit";
    } else if (WIFEXITED(wstatus)) {
        run.exited = true;
        run.status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        run.signal = WTERMSIG(wstatus);
    }
    run.out = ReadFile(game.workDir / "stdout.txt");
    // Appended, so the time-limit message stays ahead of the program's own output.
    run.err += ReadFile(game.workDir / "stderr.txt");
    return run;
}

GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                std::chrono::milliseconds limit) {
    StartedGame game = StartGame(args, workDir);
    return WaitForGame(game, limit);
}

} // namespace apptest
