// The finish of a kitchen level, headless: from the frame in which the level's countdown
// reaches 0 to the frame in which the finish popup is open (the customers leave, the 2 s
// wait, the result recorded, queued and rewarded, the popup filled). Reported with the
// store's commits per finish, next to the same number of frames of a level being played
// as reference (the finish's own cost is the difference).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Application.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "scenes/KababiGameplayScene.h"
#include "bench/KababiBenchPlayer.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;

// One patient customer and a 1 s countdown: the level ends on time.
constexpr const char* TimedLevel = R"({"extraCustomersDataFileName":"","coinTargets":[10,20,30],"time":1,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[{"isDelay":false,"time":1000,"tipMaxSeconds":5,"orders":[["Rice"]]}]})";
// The same level with a countdown that does not end while measured.
constexpr const char* LongLevel = R"({"extraCustomersDataFileName":"","coinTargets":[10,20,30],"time":100000,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[{"isDelay":false,"time":1000,"tipMaxSeconds":5,"orders":[["Rice"]]}]})";

constexpr float FrameSeconds = 1.0f / 60.0f;

struct Fixture {
    std::filesystem::path dir;

    Fixture() {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("pelmora-bench-finish-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        kababibench::PreparePlayer(dir,
                                   {{"kababi\\levels\\kababi_timed", TimedLevel}, {"kababi\\levels\\kababi_long", LongLevel}},
                                   {}, {});
        SceneManager::RegisterScene("KababiGameplay", BuildKababiGameplayScene);
        GameplaySceneInitializer::LevelNumber = 1;
    }
    ~Fixture() {
        Runtime::ResetAll();
        GameplayManager::LevelConfig.reset();
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The level scene started alone (as a restart does) and played up to its first customer's
    // money: one served customer's coins, tip and experience are counted.
    bool StartLevel(HeadlessDriver& driver, const char* file) {
        GameplayManager::LevelConfig =
            GameplayConfigsManager::ReadFile<LevelConfig>({"Kababi", "Levels", file});
        SceneManager::LoadSceneNow("KababiGameplay");
        if (!driver.StepUntil([] { return GameplayManager::IsInGameplay; }, 2000)) {
            return false;
        }
        GameplayManager::Instance->OnCustomerReleased({.IsServed = true, .ServedOrdersCount = 1, .Money = 30, .Tip = 3});
        return true;
    }
};

void BM_LevelFinish(benchmark::State& state) {
    Fixture fixture;
    HeadlessDriver driver(FrameSeconds);
    unsigned long long commits = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!fixture.StartLevel(driver, "kababi_timed")) {
            state.SkipWithError("the level did not start");
            return;
        }
        GameplayManager* manager = GameplayManager::Instance;
        GameplayHeaderTimer* timer = manager->_headerManager->timer();
        // Up to the frame in which the countdown reaches 0.
        driver.StepUntil([timer] { return timer->remainingTime() <= FrameSeconds * 0.5f; }, 2000);
        LevelFinishPopup* popup = manager->_levelFinishPopup.get();
        const unsigned long long before = PlayerPrefs::CommitCount();
        state.ResumeTiming();
        int count = 0;
        while (!popup->_popup->IsActive() && count < 2000) {
            driver.Step();
            ++count;
        }
        state.PauseTiming();
        if (!popup->_popup->IsActive()) {
            state.SkipWithError("the finish popup did not open");
            return;
        }
        commits += PlayerPrefs::CommitCount() - before;
        frames += count;
        state.ResumeTiming();
    }
    const double finishes = static_cast<double>(state.iterations());
    state.counters["commits_per_finish"] = static_cast<double>(commits) / finishes;
    state.counters["frames_per_finish"] = static_cast<double>(frames) / finishes;
}
BENCHMARK(BM_LevelFinish)->Unit(benchmark::kMillisecond);

// Reference: as many frames of the same level being played as a finish takes.
void BM_LevelPlayingFramesReference(benchmark::State& state) {
    Fixture fixture;
    HeadlessDriver driver(FrameSeconds);
    if (!fixture.StartLevel(driver, "kababi_long")) {
        state.SkipWithError("the level did not start");
        return;
    }
    const int frames = static_cast<int>(GameplayManager::FinishWaitSeconds / FrameSeconds) + 1;
    for (auto _ : state) {
        driver.Step(frames);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LevelPlayingFramesReference)->Unit(benchmark::kMillisecond);

} // namespace
