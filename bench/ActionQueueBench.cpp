// The cost of recording one gameplay action: the whole queue is encoded, Base64-coded,
// encrypted and written to the preference store on every append.
// Goal: an append with 1000 actions queued takes 1 ms or less (wall, quiet machine).
// The store is a file in TMPDIR (or /tmp); each timed append's write is one SQLite commit.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "Models/FinishLevel.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/PlayerPrefsManager.h"

namespace {

std::unique_ptr<Pelmora::Models::GameplayActionBase> MakeAction(int i) {
    auto action = std::make_unique<Pelmora::Models::FinishLevel>();
    action->Stage = Pelmora::Models::Stage::Kababi;
    action->LevelNumber = i % 12 + 1;
    action->GainedStars = 3;
    action->GainedMoney = 250 + i;
    action->GainedTip = 40;
    action->GainedXP = 25;
    action->GameplayConfigsVersion = "1.0.0";
    return action;
}

void BM_ProcessGameplayActionAppend(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("pelmora-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Log::SetEcho(false);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::PlayerPrefs::Open((dir / "prefs.sqlite").string());
    GameplayConfigsManager::Initialize();

    // The stored queue of N actions, put back before each timed append.
    const int queued = static_cast<int>(state.range(0));
    Pelmora::Models::GameplayActionList actions;
    for (int i = 0; i < queued; ++i)
        actions.push_back(MakeAction(i));
    PlayerPrefsManager::SetMessagePack(GameplayActionsManager::PreferenceKey, actions);
    const std::string stored = engine::PlayerPrefs::GetString(GameplayActionsManager::PreferenceKey);

    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::PlayerPrefs::SetString(GameplayActionsManager::PreferenceKey, stored);
        GameplayActionsManager::Initialize();
        auto action = MakeAction(i++);
        state.ResumeTiming();
        GameplayActionsManager::ProcessGameplayAction(std::move(action), false);
    }
    state.counters["queued"] = queued;
    GameplayActionsManager::Reset();
    GameplayConfigsManager::Reset();
    engine::PlayerPrefs::Close();
    fs::remove_all(dir);
}

// The same append's work without the store: encode, Base64 and encrypt the queue as the
// append does (Base64 encrypted piece by piece into a text that keeps its storage).
void BM_EncodeAndEncryptQueue(benchmark::State& state) {
    Pelmora::Models::GameplayActionList actions;
    for (int i = 0; i < state.range(0); ++i)
        actions.push_back(MakeAction(i));
    std::string text;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = Pelmora::Models::GameplayActionBase::SerializeList(actions);
        EncryptionManager::EncryptBase64Of(bytes, text);
        benchmark::DoNotOptimize(text);
    }
}

// The reference for the one above: every step builds its whole text.
void BM_EncodeAndEncryptQueueInSteps(benchmark::State& state) {
    Pelmora::Models::GameplayActionList actions;
    for (int i = 0; i < state.range(0); ++i)
        actions.push_back(MakeAction(i));
    for (auto _ : state) {
        std::vector<uint8_t> bytes = Pelmora::Models::GameplayActionBase::SerializeList(actions);
        std::string text =
            EncryptionManager::Encrypt(EncryptionManager::ToBase64(bytes.data(), bytes.size()));
        benchmark::DoNotOptimize(text);
    }
}

} // namespace

BENCHMARK(BM_EncodeAndEncryptQueue)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeAndEncryptQueueInSteps)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessGameplayActionAppend)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
