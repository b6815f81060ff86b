/*
 * Serves facts about the running app and its machine from two function-local statics, one for app
 * settings and one for device facts. Setters store values that the getters return first; where
 * none is stored, the data path, reachability and device getters work theirs out from the
 * environment, the kernel's tables or system calls. Device state is guarded by its own mutex,
 * while app state has no lock. Quitting only raises a flag, and the shutdown path clears the
 * runtime before running the registered hooks.
 */
#include "engine/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "engine/Log.h"
#include "engine/Runtime.h"

#ifndef PELMORA_VERSION_TEXT
#define PELMORA_VERSION_TEXT "0.0.0"
#endif
#ifndef PELMORA_DEFAULT_ASSETS_DIR
#define PELMORA_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

struct AppState {
    int targetFrameRate = -1;
    std::string version = PELMORA_VERSION_TEXT;
    std::string persistentDataPath;
    std::string assetsPath = PELMORA_DEFAULT_ASSETS_DIR;
    std::optional<NetworkReachability> reachability;
    bool quit = false;
    std::function<void(const std::string&)> opener;
    std::vector<std::string> opened;
    std::vector<std::function<void()>> shutdownHooks;
    int sleepTimeout = static_cast<int>(SleepTimeout::SystemSetting);
};

AppState& A() {
    static AppState state;
    return state;
}

// An empty optional means the getter asks the system; a filled one is returned as it stands.
struct DeviceState {
    std::mutex mutex;
    std::optional<int> memory, processors;
    std::optional<std::string> id, name, model, os;
};

DeviceState& D() {
    static DeviceState state;
    return state;
}

// Picks the first base that is set and not empty: XDG_DATA_HOME, then HOME, then the temporary
// folder. With only HOME=/home/u the result is /home/u/.local/share/pelmora.
std::string DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else if (home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return (base / "pelmora").string();
}

// A default route in the kernel's routing tables means some network is reachable.
bool HasDefaultRoute() {
    std::ifstream v4("/proc/net/route");
    std::string line;
    std::getline(v4, line);  // header
    while (std::getline(v4, line)) {
        std::istringstream in(line);
        std::string iface, dest;
        in >> iface >> dest;
        if (iface != "lo" && dest == "00000000") {
            return true;
        }
    }
    std::ifstream v6("/proc/net/ipv6_route");
    while (std::getline(v6, line)) {
        std::istringstream in(line);
        std::string dest, destLen, src, srcLen, next, metric, ref, use, flags, iface;
        in >> dest >> destLen >> src >> srcLen >> next >> metric >> ref >> use >> flags >> iface;
        // A zero destination alone is not enough: the prefix length must be zero too, or the entry
        // covers one address or a narrower range.
        if (iface != "lo" && dest == std::string(32, '0') && destLen == "00") {
            return true;
        }
    }
    return false;
}

} // namespace

int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
std::string Application::version() { return A().version; }
void Application::SetVersion(std::string version) { A().version = std::move(version); }

std::string Application::persistentDataPath() {
    auto& a = A();
    // Empty marks the path as not worked out yet, so setting an empty path brings the default back
    // on the next read.
    if (a.persistentDataPath.empty()) {
        a.persistentDataPath = DefaultDataPath();
    }
    return a.persistentDataPath;
}
void Application::SetPersistentDataPath(std::string path) { A().persistentDataPath = std::move(path); }
std::string Application::assetsPath() { return A().assetsPath; }
void Application::SetAssetsPath(std::string path) { A().assetsPath = std::move(path); }

NetworkReachability Application::internetReachability() {
    if (A().reachability) {
        return *A().reachability;
    }
    // Read afresh on each call, so a network that comes or goes is noticed.
    return HasDefaultRoute() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
void Application::SetInternetReachability(std::optional<NetworkReachability> value) { A().reachability = value; }

void Application::Quit() { A().quit = true; }
bool Application::isQuitRequested() { return A().quit; }

void Application::Shutdown() {
    A().quit = true;
    Runtime::ResetAll();
    // The list is moved out before the loop, so a hook that adds another cannot invalidate the
    // iterators; the added one does not run in this pass.
    auto hooks = std::move(A().shutdownHooks);
    A().shutdownHooks.clear();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        // Caught hook by hook, so a std::exception from one does not stop the rest.
        try {
            (*it)();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception during shutdown: ") + e.what());
        }
    }
}

void Application::AddShutdownHook(std::function<void()> hook) { A().shutdownHooks.push_back(std::move(hook)); }

void Application::OpenURL(const std::string& url) { OpenURL(url, url); }

void Application::OpenURL(const std::string& url, const std::string& shownInLog) {
    auto& a = A();
    a.opened.push_back(url);
    Log::Info("Open URL: " + shownInLog);
    if (a.opener) {
        a.opener(url);
    }
}
void Application::SetUrlOpener(std::function<void(const std::string&)> opener) { A().opener = std::move(opener); }
const std::vector<std::string>& Application::OpenedUrls() { return A().opened; }

void Application::Reset() {
    // The opener is carried across the reset; the hooks, the quit flag and the recorded addresses
    // are dropped with the old state.
    auto opener = std::move(A().opener);
    A() = AppState{};
    A().opener = std::move(opener);
}

int Screen::sleepTimeout() { return A().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { A().sleepTimeout = value; }
void Screen::Reset() { A().sleepTimeout = static_cast<int>(SleepTimeout::SystemSetting); }

int SystemInfo::systemMemorySize() {
    auto& d = D();
    std::lock_guard lock(d.mutex);
    if (d.memory) {
        return *d.memory;
    }
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying so the byte count cannot overflow a 32-bit long: 4194304 pages of
    // 4096 bytes give 16384 MB.
    return static_cast<int>((static_cast<long long>(pages) * pageSize) / (1024 * 1024));
}

int SystemInfo::processorCount() {
    auto& d = D();
    std::lock_guard lock(d.mutex);
    if (d.processors) {
        return *d.processors;
    }
    // hardware_concurrency may return 0 when the count is unknown; callers then get 1.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::string SystemInfo::deviceUniqueIdentifier() {
    auto& d = D();
    std::lock_guard lock(d.mutex);
    if (d.id) {
        return *d.id;
    }
    // One random identifier per installation, kept in the data directory.
    std::filesystem::path file = std::filesystem::path(Application::persistentDataPath()) / "device-id";
    std::ifstream in(file);
    std::string id;
    // Only the length is checked; a missing, empty or differently sized first line leads to a new
    // identifier.
    if (in && std::getline(in, id) && id.size() == 32) {
        d.id = id;
        return id;
    }
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 32; ++i) {
        id += hex[rd() % 16];
    }
    // The error_code form does not throw, so a folder that cannot be made still leaves an
    // identifier, held in `d.id` until it is reset or set.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream(file) << id << '\n';
    d.id = id;
    return id;
}

std::string SystemInfo::deviceName() {
    auto& d = D();
    std::lock_guard lock(d.mutex);
    if (d.name) {
        return *d.name;
    }
    char host[256] = {};
    // One byte short of the buffer, so the zeroed last byte ends the string even if the name is
    // cut.
    gethostname(host, sizeof host - 1);
    return host;
}

std::string SystemInfo::deviceModel() {
    auto& d = D();
    std::lock_guard lock(d.mutex);
    if (d.model) {
        return *d.model;
    }
    utsname u{};
    uname(&u);
    return std::string("PC ") + u.machine;
}

std::string SystemInfo::operatingSystem() {
    auto& d = D();
    std::lock_guard lock(d.mutex);
    if (d.os) {
        return *d.os;
    }
    utsname u{};
    uname(&u);
    return std::string(u.sysname) + " " + u.release;
}

void SystemInfo::SetSystemMemorySize(std::optional<int> mb) { std::lock_guard l(D().mutex); D().memory = mb; }
void SystemInfo::SetProcessorCount(std::optional<int> count) { std::lock_guard l(D().mutex); D().processors = count; }
void SystemInfo::SetDeviceUniqueIdentifier(std::optional<std::string> id) { std::lock_guard l(D().mutex); D().id = std::move(id); }
void SystemInfo::SetDeviceName(std::optional<std::string> name) { std::lock_guard l(D().mutex); D().name = std::move(name); }
void SystemInfo::SetDeviceModel(std::optional<std::string> model) { std::lock_guard l(D().mutex); D().model = std::move(model); }
void SystemInfo::SetOperatingSystem(std::optional<std::string> os) { std::lock_guard l(D().mutex); D().os = std::move(os); }

// Drops the values held in memory but not the device-id file, so the next read takes the
// identifier from that file when it holds one of the right length.
void SystemInfo::Reset() {
    auto& d = D();
    std::lock_guard lock(d.mutex);
    d.memory.reset();
    d.processors.reset();
    d.id.reset();
    d.name.reset();
    d.model.reset();
    d.os.reset();
}

} // namespace engine
