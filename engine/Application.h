#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Facts about the running app. Every value can be set by tests and by the command line.
class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static std::string version();
    static void SetVersion(std::string version);
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The packaged read-only assets.
    static std::string assetsPath();
    static void SetAssetsPath(std::string path);

    // The system's real reachability (a default route on a network interface) unless
    // a value was set.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(std::optional<NetworkReachability> value);

    static void Quit();
    static bool isQuitRequested();

    // The quit path, run once by main() after the frame loop has ended, whatever ended it:
    //   1. every loaded scene and the surviving objects are destroyed, with their disable
    //      and destroy hooks, so components give up what they own (probes, connections);
    //   2. routines, tweens, time and input are cleared;
    //   3. the shutdown hooks run, the last added first, for what lower floors keep in
    //      statics (the live connection, the network threads).
    // Afterwards no game object or connection is left for the destruction of statics, so
    // nothing at exit depends on the order in which statics are destroyed.
    static void Shutdown();
    static void AddShutdownHook(std::function<void()> hook);

    // Opens an address outside the app. The window backend installs the opener; with
    // none installed (headless, tests) the address is only recorded.
    static void OpenURL(const std::string& url);
    // The same, for an address that carries a secret: the log shows `shownInLog` instead.
    static void OpenURL(const std::string& url, const std::string& shownInLog);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static const std::vector<std::string>& OpenedUrls();

    static void Reset();
};

enum class SleepTimeout { SystemSetting = -2, NeverSleep = -1 };

class Screen {
public:
    static constexpr int ReferenceWidth = 1080;
    static constexpr int ReferenceHeight = 1920;
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    static void Reset();
};

// Device facts: memory in MB, processor count, identity. Read from the system unless set.
class SystemInfo {
public:
    static int systemMemorySize();
    static int processorCount();
    static std::string deviceUniqueIdentifier();
    static std::string deviceName();
    static std::string deviceModel();
    static std::string operatingSystem();

    static void SetSystemMemorySize(std::optional<int> mb);
    static void SetProcessorCount(std::optional<int> count);
    static void SetDeviceUniqueIdentifier(std::optional<std::string> id);
    static void SetDeviceName(std::optional<std::string> name);
    static void SetDeviceModel(std::optional<std::string> model);
    static void SetOperatingSystem(std::optional<std::string> os);
    static void Reset();
};

} // namespace engine
