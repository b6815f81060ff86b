#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataDirectoryLock.h"
#include "app/StartupPaths.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/sdl/WindowDriver.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerConnection.h"
#include "Networking/ServerManager.h"
#include "Models/Startup.h"
#include "scenes/AdObjects.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneRegistry.h"
#include "platform/DeepLinkInbox.h"
#include "platform/StateFile.h"
#include "shell/LocalizationManager.h"
#include "shop/ZarinpalManager.h"
#include "state/GameplayConfigsManager.h"

namespace {
constexpr const char* FirstSceneName = "Loading";
// Exit code for wrong arguments and for paths that fail the startup check; the other failures
// reported in this code return 1.
constexpr int UsageError = 2;
constexpr float AdCardSeconds = 5;  // how long a stand-in ad plays in the window

constexpr const char* UrlHandlerFile = "pelmora-url-handler.desktop";

// Writes the desktop entry that hands the build's return links to this program.
int InstallUrlHandler(const std::string& dataDir) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (error || (!xdg && !home)) {
        std::fprintf(stderr, "pelmora: cannot find the program or the desktop's applications folder\n");
        return 1;
    }
    std::filesystem::path folder = (xdg && *xdg) ? std::filesystem::path(xdg) : std::filesystem::path(home) / ".local/share";
    folder /= "applications";
    const std::optional<std::string> entry =
        platform::DeepLinkInbox::DesktopEntry(program.string(), dataDir, ZarinpalManager::DeepLinkScheme);
    if (!entry) {
        std::fprintf(stderr, "pelmora: the program's path or the data directory holds a control character, which "
                             "a desktop entry cannot carry\n");
        return UsageError;
    }
    std::filesystem::create_directories(folder, error);
    if (!platform::StateFile::Write((folder / UrlHandlerFile).string(), *entry)) {
        std::fprintf(stderr, "pelmora: cannot write %s\n", (folder / UrlHandlerFile).string().c_str());
        return 1;
    }
    std::printf("%s\n", (folder / UrlHandlerFile).string().c_str());
    return 0;
}

// Takes the data directory for this process. False, with what is wrong printed, when another
// game holds it, or when it cannot be taken and `mustHold` (else the path checks say why).
bool HoldDataDirectory(DataDirectoryLock& lock, const std::string& dataDir, bool mustHold) {
    switch (lock.Acquire(dataDir)) {
    case DataDirectoryLock::Outcome::Held: return true;
    case DataDirectoryLock::Outcome::InUse:
        std::fprintf(stderr, "pelmora: the data directory %s is in use by another pelmora (process %ld)\n",
                     dataDir.c_str(), lock.holder());
        return false;
    case DataDirectoryLock::Outcome::Failed:
        if (mustHold) {
            std::fprintf(stderr, "pelmora: the data directory '%s' cannot be locked: %s\n", dataDir.c_str(),
                         lock.error().c_str());
        }
        return !mustHold;
    }
    return false;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "pelmora: %s\n\n%s", parsed.error.c_str(), CommandLineUsage().c_str());
        return UsageError;
    }
    const CommandLine& cl = *parsed.options;
    if (cl.help) {
        std::printf("%s", CommandLineUsage().c_str());
        return 0;
    }

    if (!cl.dataDir.empty()) {
        engine::Application::SetPersistentDataPath(std::filesystem::absolute(cl.dataDir).string());
    }
    if (!cl.assetsDir.empty()) {
        engine::Application::SetAssetsPath(std::filesystem::absolute(cl.assetsDir).string());
    }
    if (!cl.openLink.empty()) {
        // The desktop's URL handler: the running game picks the link up from its data directory.
        // Checked first: only a folder a game has used takes the link, and nothing is made.
        const std::string dataDir = engine::Application::persistentDataPath();
        if (!DataDirectoryLock::IsGameDataDirectory(dataDir)) {
            std::fprintf(stderr, "pelmora: '%s' is not a game's data directory; the link is not left there\n",
                         dataDir.c_str());
            return UsageError;
        }
        if (!platform::DeepLinkInbox::SendToRunningGame(dataDir, cl.openLink)) {
            std::fprintf(stderr, "pelmora: the link could not be handed to the game\n");
            return 1;
        }
        return 0;
    }
    if (cl.installUrlHandler) {
        return InstallUrlHandler(cl.dataDir.empty() ? std::string() : engine::Application::persistentDataPath());
    }
    StartupPaths paths;
    paths.dataDir = engine::Application::persistentDataPath();
    paths.assetsDir = engine::Application::assetsPath();
    paths.packagedData = {LocalizationManager::SettingsResource, LocalizationManager::LocalizationResource,
                          GameplayConfigsManager::BundleFolder().string()};
    paths.logFile = cl.logFile;
    paths.screenshot = cl.screenshot;
    // Before anything is written: a second game on this data directory would overwrite the
    // first one's saves. A directory made by the path checks is taken right after them.
    DataDirectoryLock lock;
    std::error_code dirError;
    if (std::filesystem::is_directory(paths.dataDir, dirError) && !HoldDataDirectory(lock, paths.dataDir, false)) {
        return UsageError;
    }
    if (std::string error = CheckStartupPaths(paths); !error.empty()) {
        std::fprintf(stderr, "pelmora: %s\n", error.c_str());
        return UsageError;
    }
    if (std::string why = GameplayConfigsManager::PackagedSetProblem(); !why.empty()) {
        std::fprintf(stderr, "pelmora: the assets folder '%s' lacks the packaged data: %s\n", paths.assetsDir.c_str(),
                     why.c_str());
        return UsageError;
    }
    if (!lock.held() && !HoldDataDirectory(lock, paths.dataDir, true)) {
        return UsageError;
    }

    if (!cl.logFile.empty()) {
        engine::Log::SetFile(cl.logFile);
    }
    engine::Log::Info("Data directory: " + engine::Application::persistentDataPath());

    LoadingSceneOptions::market = cl.market;
    NetworkSettings& network = NetworkSettings::Current();
    network.addressListLinks = cl.addressLists;
    network.pingHosts = cl.pingHosts;
    network.testServerHost = cl.serverHost;
    network.testServerPort = cl.serverPort;
    if (!cl.zarinpalGateway.empty()) {
        ZarinpalManager::GatewayUrl = cl.zarinpalGateway;
    }
    // Run in reverse order after the scenes are gone: the live connection and the network
    // threads first, then the records of requests that can no longer be answered.
    engine::Application::AddShutdownHook(ServerConnection::ClearUnfinishedRequests);
    engine::Application::AddShutdownHook(ServerManager::Shutdown);
    Pelmora::Models::Startup::Initialize();
    RegisterAllScenes();
    // In the window an ad plays on a card the player closes; headless, ads end by themselves.
    if (!cl.headless) {
        UseAdCard(AdCardSeconds);
    }
    engine::SceneManager::LoadSceneNow(FirstSceneName);

    engine::sdl::WindowOptions window;
    window.headless = cl.headless;
    window.seconds = cl.seconds;
    window.frames = cl.frames;
    window.screenshot = cl.screenshot;
    int exitCode = engine::sdl::RunFrameLoop(window);
    engine::Application::Shutdown();
    return exitCode;
}
