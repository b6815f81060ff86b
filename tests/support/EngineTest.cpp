/*
 * Gives each engine test a known starting state and cleans up after it, and offers helpers to read
 * the log, the preference file and the loaded scenes. SetUp resets the engine's global state
 * before pointing it at a new directory, and TearDown undoes this in an order that lets the
 * directory be deleted last. The free functions work on whatever the engine or the file holds at
 * the time of the call.
 */
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <sqlite3.h>
#include <random>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace testsupport {

void EngineTest::SetUp() {
    engine::Runtime::ResetAll();
    engine::Application::Reset();
    engine::Screen::Reset();
    engine::SystemInfo::Reset();
    engine::Log::SetEcho(std::getenv("PELMORA_TEST_LOG") != nullptr);
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    // A fixed seed makes the engine's random draws repeat from run to run.
    engine::Random::InitState(12345);
    using namespace std::chrono;
    engine::Clock::SetManual(sys_days{year{2026} / January / 1});
    engine::Clock::SetTimeZone({"UTC", "UTC", "(UTC) Coordinated Universal Time", seconds{0}});

    std::random_device rd;
    // Process id plus a random number keeps test processes running side by side out of each
    // other's directory.
    dataDir = std::filesystem::temp_directory_path() /
              ("pelmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir);
    engine::Application::SetPersistentDataPath(dataDir.string());
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    engine::SystemInfo::SetDeviceUniqueIdentifier("test-device-0001");
    engine::PlayerPrefs::Open((dataDir / "prefs.sqlite").string());
}

void EngineTest::TearDown() {
    // The runtime goes first, while the store is still open; the store is closed before its file
    // is deleted.
    engine::Runtime::ResetAll();
    engine::PlayerPrefs::Close();
    engine::Clock::Reset();
    std::error_code ec;
    // With an error code a failed removal is ignored instead of throwing out of TearDown.
    std::filesystem::remove_all(dataDir, ec);
}

std::vector<std::string> EngineTest::LogTexts() const { return engine::Log::CapturedTexts(); }

std::vector<std::string> EngineTest::LogLinesAmong(const std::vector<std::string>& texts) const {
    std::vector<std::string> out;
    for (auto& line : engine::Log::CapturedTexts()) {
        if (std::find(texts.begin(), texts.end(), line) != texts.end()) {
            out.push_back(line);
        }
    }
    return out;
}

std::map<std::string, std::string> CommittedStoreRows(const std::string& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it must be closed too;
        // closing null does nothing.
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << file;
        return rows;
    }
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
    // A failed prepare leaves the statement null, so the loop is skipped and the map stays empty.
    while (select && sqlite3_step(select) == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(select, 1);
        rows[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] =
            value ? reinterpret_cast<const char*>(value) : "";
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

engine::GameObject* FindInLoadedScenes(const std::string& under, const std::string& name) {
    engine::GameObject* found = nullptr;
    for (auto* scene : engine::SceneManager::AllLoadedScenes()) {
        for (auto& root : scene->roots()) {
            // The visit cannot be stopped early, so the test on found keeps the first match and
            // ignores later ones.
            root->VisitHierarchy(true, [&](const engine::GameObject& go) {
                if (!found && go.name() == under) found = const_cast<engine::GameObject*>(&go);
            });
        }
    }
    if (!found || name.empty()) return found;
    engine::GameObject* child = nullptr;
    found->VisitHierarchy(true, [&](const engine::GameObject& go) {
        // The visit includes its starting object, which must not count as its own descendant.
        if (!child && &go != found && go.name() == name) child = const_cast<engine::GameObject*>(&go);
    });
    return child;
}

void ClickButton(engine::GameObject* go) {
    // A failed assertion leaves this function only; the calling test goes on.
    ASSERT_NE(go, nullptr);
    auto* button = go->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << go->name();
    button->onClick.Invoke();
}

} // namespace testsupport
