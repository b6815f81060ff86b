#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/sdl/WindowDriver.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerManager.h"
#include "Models/Startup.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneRegistry.h"

namespace {
constexpr const char* FirstSceneName = "Loading";
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "pelmora: %s\n\n%s", parsed.error.c_str(), CommandLineUsage().c_str());
        return 2;
    }
    const CommandLine& cl = *parsed.options;
    if (cl.help) {
        std::printf("%s", CommandLineUsage().c_str());
        return 0;
    }

    if (!cl.logFile.empty()) {
        engine::Log::SetFile(cl.logFile);
    }
    if (!cl.dataDir.empty()) {
        engine::Application::SetPersistentDataPath(std::filesystem::absolute(cl.dataDir).string());
    }
    if (!cl.assetsDir.empty()) {
        engine::Application::SetAssetsPath(std::filesystem::absolute(cl.assetsDir).string());
    }
    std::error_code ec;
    std::filesystem::create_directories(engine::Application::persistentDataPath(), ec);
    engine::Log::Info("Data directory: " + engine::Application::persistentDataPath());

    LoadingSceneOptions::market = cl.market;
    NetworkSettings& network = NetworkSettings::Current();
    network.addressListLinks = cl.addressLists;
    network.pingHosts = cl.pingHosts;
    network.testServerHost = cl.serverHost;
    network.testServerPort = cl.serverPort;
    Pelmora::Models::Startup::Initialize();
    RegisterAllScenes();
    engine::SceneManager::LoadSceneNow(FirstSceneName);

    engine::sdl::WindowOptions window;
    window.headless = cl.headless;
    window.seconds = cl.seconds;
    window.frames = cl.frames;
    window.screenshot = cl.screenshot;
    int exitCode = engine::sdl::RunFrameLoop(window);
    ServerManager::Shutdown();
    return exitCode;
}
