// The cost of one preference write, which a music fade makes every frame: each write is
// its own committed transaction. Reported next to an in-memory map insert as reference.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/PlayerPrefs.h"

namespace {

std::string TempStore() {
    auto dir = std::filesystem::temp_directory_path() / "pelmora-prefs-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return (dir / "prefs.sqlite").string();
}

void BM_PlayerPrefsSetFloat(benchmark::State& state) {
    engine::PlayerPrefs::Open(TempStore());
    float v = 0;
    for (auto _ : state) {
        engine::PlayerPrefs::SetFloat("MusicVolume", v);
        v += 0.001f;
    }
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_PlayerPrefsSetFloat);

void BM_PlayerPrefsSetLongString(benchmark::State& state) {
    engine::PlayerPrefs::Open(TempStore());
    std::string value(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        value[0] = static_cast<char>('a' + (value[0] - 'a' + 1) % 26);
        engine::PlayerPrefs::SetString("GameplayActions", value);
    }
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_PlayerPrefsSetLongString)->Arg(1 << 10)->Arg(64 << 10);

void BM_ReferenceMapInsert(benchmark::State& state) {
    std::map<std::string, float> map;
    float v = 0;
    for (auto _ : state) {
        map["MusicVolume"] = v;
        v += 0.001f;
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_ReferenceMapInsert);

} // namespace
