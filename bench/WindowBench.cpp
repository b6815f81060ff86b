// The game's cost in a real window (run under Xvfb, no GPU): the main menu at rest and the
// busiest kitchen (a Kababi level with every customer spot waiting with its orders, every
// brazier grilling and the pots and furnace cooking), each shown for a number of frames at
// the game's own frame rate through the window driver, as a player's session runs. Printed
// for each: the process's CPU time per frame (user and system, all its threads, measured
// after a warm-up) and its resident size; between the two, the stages and the shop are
// visited in the same window, so the last resident size is the one after visiting every
// stage, the shop and a level. PELMORA_RENDERER picks the drawing path as for the game.
// Goals at 540x960: 1.0 ms of CPU a frame or less for both; 120 MB resident or less.
//     bench_WindowBench [--frames N] [--width W --height H]
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/KababiBenchPlayer.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/sdl/WindowDriver.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "scenes/SceneRegistry.h"
#include "shop/ShopManager.h"

namespace {

using namespace engine;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double StatusMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::atof(line.c_str() + std::strlen(key) + 1) / 1024.0;
        }
    }
    return 0;
}

// Runs in the window's frames: a hook each frame, and the CPU clock read after the warm-up and
// at the last frame.
class FrameProbe : public Component {
public:
    std::function<void(int)> eachFrame;
    int warmUp = 0;
    int frame = 0;
    double cpuAtWarmUp = 0, cpuAtEnd = 0;
    int measured = 0;

    void Update() override {
        if (eachFrame) {
            eachFrame(frame);
        }
        if (frame == warmUp) {
            cpuAtWarmUp = CpuSeconds();
        } else if (frame > warmUp) {
            cpuAtEnd = CpuSeconds();
            measured = frame - warmUp;
        }
        ++frame;
    }
};

struct Options {
    int frames = 300;
    int width = 540;
    int height = 960;
};

void Show(const char* what, const Options& options, int warmUp, int frames, std::function<void(int)> eachFrame,
          bool report) {
    GameObject* go = GameObject::Create("FrameProbe");
    DontDestroyOnLoad(go);
    auto* probe = go->AddComponent<FrameProbe>();
    probe->warmUp = warmUp;
    probe->eachFrame = std::move(eachFrame);
    sdl::WindowOptions window;
    window.frames = warmUp + frames + 1;
    window.windowWidth = options.width;
    window.windowHeight = options.height;
    sdl::RunFrameLoop(window);
    if (!report) {
        return;
    }
    const double perFrame = probe->measured > 0 ? (probe->cpuAtEnd - probe->cpuAtWarmUp) * 1000.0 / probe->measured : 0;
    const char* path = std::getenv("PELMORA_RENDERER");
    std::printf("window %dx%d %-8s cpu %.3f ms/frame over %d frames, resident %.1f MB (peak %.1f MB), path %s\n",
                options.width, options.height, what, perFrame, probe->measured, StatusMegabytes("VmRSS:"),
                StatusMegabytes("VmHWM:"), path && *path ? path : "auto");
    std::fflush(stdout);
    Destroy(go);
}


} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (flag == "--frames" && value > 0) {
            options.frames = value;
        } else if (flag == "--width" && value > 0) {
            options.width = value;
        } else if (flag == "--height" && value > 0) {
            options.height = value;
        } else {
            std::fprintf(stderr, "usage: %s [--frames N] [--width W --height H]\n", argv[0]);
            return 2;
        }
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_WindowBench needs a display (run it under xvfb-run)\n");
        return 2;
    }
    const int warmUp = 60;
    const fs::path dir = fs::temp_directory_path() / ("pelmora-bench-window-" + std::to_string(::getpid()));

    // The main menu at rest, its header slid in and its cards popped in.
    kababibench::PreparePlayer(dir / "menu", {}, {}, std::vector<int32_t>(3, 3));
    PlayerPrefsManager::SetInt("IsSeenTutorial_Intro", 1);
    RegisterAllScenes();
    SceneManager::LoadSceneNow("MainMenu");
    Show("menu", options, 4 * 60, options.frames, nullptr, true);

    // Every stage and the shop, a second or two each.
    const char* stages[] = {"Tarvashi", "Kababi", "Pastry", "Pizza"};
    std::string visited;
    Show("tour", options, 0, 5 * 90,
         [&stages, &visited](int frame) {
             if (frame == 60 && ShopManager::Instance) {
                 ShopManager::Instance->OnShopButtonClick();
                 visited += " shop";
             }
             const int stage = frame / 90 - 1;
             if (frame % 90 == 0 && stage >= 0 && stage < 4) {
                 SceneManager::LoadScene(stages[stage]);
             }
             if (frame % 90 == 89 && stage >= 0 && stage < 4) {
                 const Scene* active = SceneManager::GetActiveScene();
                 visited += " " + (active ? active->name() : std::string("none"));
             }
         },
         false);
    std::printf("visited:%s\n", visited.c_str());
    Runtime::ResetAll();
    PlayerPrefs::Close();

    // The busiest kitchen, kept busy.
    HeadlessDriver driver{1.0f / 60.0f};
    if (!kababibench::StartBusyLevel(dir / "kitchen", driver)) {
        std::fprintf(stderr, "the busy level did not start\n");
        return 1;
    }
    GameObject* kitchen = SceneManager::GetSceneByName("KababiGameplay")->FindRoot("Kitchen");
    std::vector<CookingAppliance*> appliances;
    for (const char* name : {"Brazier0", "Brazier1", "Brazier2", "Brazier3", "Furnace", "AshPot", "RicePot"}) {
        appliances.push_back(kitchen->FindInHierarchy(name)->GetComponent<CookingAppliance>());
    }
    if (GameObject* go = kitchen->FindInHierarchy("KababKoobidehButton")) {
        if (auto* button = go->GetComponent<Button>()) {
            button->onClick.Invoke();
        }
    }
    auto keepBusy = [appliances](int) {
        for (size_t i = 0; i < appliances.size(); ++i) {
            if (!appliances[i]->IsCooking()) {
                if (i < 4) {
                    appliances[i]->Stop();
                }
                appliances[i]->StartCooking(i < 4 ? static_cast<int32_t>(i) : 0);
            }
        }
    };
    keepBusy(0);
    driver.Step(30);
    Show("kitchen", options, warmUp, options.frames, keepBusy, true);
    Runtime::ResetAll();
    PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
