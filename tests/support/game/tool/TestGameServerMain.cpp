// pelmora_test_server: the test game server as a program, for playing `pelmora` online by
// hand. It listens on 127.0.0.1 and prints the arguments to give the game; it keeps its
// players in DIR/players.json, so a restarted server (on the same --port) carries on
// where it stopped. With PELMORA_TEST_SERVER_REWARDS=1 the login brings the menu's
// rewards; with PELMORA_TEST_SERVER_FESTIVAL=1 it holds a food festival on the Tarvashi
// stage (ending three days after the login's server time) and serves its pictures.
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tests/support/game/TestGameServer.h"

namespace {

std::atomic<bool> stop{false};

constexpr const char* Usage =
    "usage: pelmora_test_server [--data-dir DIR] [--port PORT] [CONFIGS_FOLDER]\n"
    "  --data-dir DIR   where the players are kept (default: " PELMORA_TEST_SERVER_DATA_DIR ")\n"
    "  --port PORT      the port to listen on (default: one the system chooses); give the same\n"
    "                   port again after a restart so that the game finds the server\n"
    "  CONFIGS_FOLDER   the packaged configuration the prices come from (default: the\n"
    "                   highest version folder under " PELMORA_ASSETS_DIR ")\n"
    "environment: PELMORA_TEST_SERVER_REWARDS=1 (the menu's login rewards),\n"
    "             PELMORA_TEST_SERVER_FESTIVAL=1 (a food festival on the Tarvashi stage)\n";

bool On(const char* name) {
    const char* value = std::getenv(name);
    return value && std::string(value) == "1";
}

} // namespace

int main(int argc, char** argv) {
    testsupport::TestGameServer::Options options;
    options.dataFolder = PELMORA_TEST_SERVER_DATA_DIR;
    options.configsFolder = testsupport::ServerConfigs::PackagedFolder(PELMORA_ASSETS_DIR);
    options.rewards = On("PELMORA_TEST_SERVER_REWARDS");
    options.festival = On("PELMORA_TEST_SERVER_FESTIVAL");
    options.log = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if ((arg == "--data-dir" || arg == "--port") && i + 1 >= argc) {
            std::fprintf(stderr, "pelmora_test_server: %s needs a value\n%s", arg.c_str(), Usage);
            return 2;
        }
        if (arg == "--data-dir") {
            options.dataFolder = argv[++i];
            if (options.dataFolder.empty()) {
                std::fprintf(stderr, "pelmora_test_server: --data-dir needs a folder\n");
                return 2;
            }
        } else if (arg == "--port") {
            const std::string text = argv[++i];
            unsigned port = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
            if (error != std::errc() || end != text.data() + text.size() || port > 65535) {
                std::fprintf(stderr, "pelmora_test_server: --port takes a number from 0 to 65535, not \"%s\"\n",
                             text.c_str());
                return 2;
            }
            options.port = static_cast<uint16_t>(port);
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "pelmora_test_server: unknown option %s\n%s", arg.c_str(), Usage);
            return 2;
        } else {
            options.configsFolder = arg;
        }
    }
    std::signal(SIGINT, [](int) { stop = true; });
    std::signal(SIGTERM, [](int) { stop = true; });

    std::unique_ptr<testsupport::TestGameServer> server;
    try {
        server = std::make_unique<testsupport::TestGameServer>(options);
    } catch (const testsupport::PlayersFileError& e) {
        std::fprintf(stderr, "pelmora_test_server: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pelmora_test_server: cannot listen on 127.0.0.1:%u: %s\n", options.port, e.what());
        return 2;
    }
    std::printf("prices from %s\n", options.configsFolder.c_str());
    std::printf("players kept in %s\n", server->PlayersPath().c_str());
    if (server->Festival()) {
        std::printf("food festival %d on, pictures at %s\n", server->Festival()->ID, server->FestivalPicturesUrl().c_str());
    }
    std::printf("listening on %s\n", server->Address().c_str());
    std::printf("run: pelmora --server %s --ping-host 127.0.0.1\n", server->Address().c_str());
    std::fflush(stdout);
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // What was answered reaches the game; what came after is sent again to the next server.
    server->Stop();
    std::printf("stopped\n");
    return 0;
}
