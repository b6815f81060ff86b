// The frame cost of a busy Kababi level, headless: every customer spot waiting with its
// orders, every brazier grilling, the rice and ash pots and the furnace cooking. Goal:
// under 1% of a 60 fps frame (166 microseconds).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/customers/CustomerSpot.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "menu/StageSceneManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "scenes/KababiGameplayScene.h"
#include "scenes/KababiStageScene.h"
#include "bench/KababiBenchPlayer.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;

// Runs the button's handlers directly, with no pointer event. A missing object or one without a
// Button is passed over silently.
void Click(GameObject* kitchen, const std::string& name) {
    if (GameObject* go = kitchen->FindInHierarchy(name)) {
        if (auto* button = go->GetComponent<Button>()) button->onClick.Invoke();
    }
}

// Loading the level and waiting for the customers happen before the timed loop, so the result
// covers only running frames. Each iteration is one driver step of 1/60 s.
void BM_BusyKababiLevelFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id gives each running benchmark its own store.
    fs::path dir = fs::temp_directory_path() / ("pelmora-bench-kitchen-" + std::to_string(::getpid()));
    HeadlessDriver driver(1.0f / 60.0f);
    if (!kababibench::StartBusyLevel(dir, driver)) {
        state.SkipWithError("the level did not start");
        return;
    }
    GameObject* kitchen = SceneManager::GetSceneByName("KababiGameplay")->FindRoot("Kitchen");
    // The order matters: keepBusy treats indices 0 to 3 as the braziers and the rest as appliances
    // with a single place to cook. Each name must exist in the kitchen and carry a
    // CookingAppliance, since the lookup is used unchecked.
    std::vector<CookingAppliance*> appliances;
    for (const char* name : {"Brazier0", "Brazier1", "Brazier2", "Brazier3", "Furnace", "AshPot", "RicePot"}) {
        appliances.push_back(kitchen->FindInHierarchy(name)->GetComponent<CookingAppliance>());
    }
    // Restarts whatever has finished, so that the load stays the same from frame to frame. It runs
    // inside the timed loop, so its checks and restarts count towards the frame. A brazier is
    // stopped before it starts again, and each gets its own index as the argument.
    auto keepBusy = [&] {
        for (size_t i = 0; i < 4; ++i) {
            if (!appliances[i]->IsCooking()) {
                appliances[i]->Stop();
                appliances[i]->StartCooking(static_cast<int32_t>(i));
            }
        }
        for (size_t i = 4; i < appliances.size(); ++i) {
            if (!appliances[i]->IsCooking()) appliances[i]->StartCooking(0);
        }
    };
    Click(kitchen, "KababKoobidehButton");
    for (auto _ : state) {
        keepBusy();
        driver.Step();
    }
    // The rate is iterations per second, and inverting it gives seconds per frame: 1000 frames in
    // 0.1 s make 10000 per second, inverted 0.0001 s, which the console prints as 100u.
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
    Runtime::ResetAll();
    PlayerPrefs::Close();
    // With an error code, a failed removal does not throw out of the benchmark.
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_BusyKababiLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
