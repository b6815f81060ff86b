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

namespace {

using namespace engine;
using namespace Pelmora::Models;

constexpr const char* BusyLevel = R"({"extraCustomersDataFileName":"","coinTargets":[60,80,100],"time":100000,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[
 {"isDelay":false,"time":100000,"tipMaxSeconds":5,"orders":[["Rice","KababKoobideh","Tomato","Herbs"],["Ash"]]},
 {"isDelay":false,"time":100000,"tipMaxSeconds":5,"orders":[["Bread","JujehKabab","Orange"],["Doogh"]]},
 {"isDelay":false,"time":100000,"tipMaxSeconds":5,"orders":[["Ash"],["Rice","KababBarg"]]}]})";

GameObject* FindIn(GameObject* root, const std::string& name) {
    if (root->name() == name) return root;
    for (auto& child : root->children()) {
        if (GameObject* found = FindIn(child.get(), name)) return found;
    }
    return nullptr;
}

void Click(GameObject* kitchen, const std::string& name) {
    if (GameObject* go = FindIn(kitchen, name)) {
        if (auto* button = go->GetComponent<Button>()) button->onClick.Invoke();
    }
}

void BM_BusyKababiLevelFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("pelmora-bench-kitchen-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Runtime::ResetAll();
    Log::SetEcho(false);
    Application::SetPersistentDataPath(dir.string());
    PlayerPrefs::Open((dir / "prefs.sqlite").string());
    GameplayConfigsManager::Initialize();
    GameplayConfigsManager::UpdateGameplayConfigs(
        std::string("9.9.9"), std::vector<ChangedGameplayConfig>{{"kababi\\levels\\kababi_busy", BusyLevel}});
    GeneralResourcesManager::Initialize(100, 5);
    LevelUpManager::Initialize(1, 0);
    GameplayActionsManager::Initialize();
    GameplayProgress progress;
    UnlockedStageData data;
    data.Stage = Stage::Kababi;
    data.RefillableFoodRemainedCount = 5;
    // The braziers at their last upgrade: four of them.
    data.StageItems = std::vector<StageItem>{{"Brazier", 3, std::nullopt, {}}};
    data.LevelsStars = std::vector<int32_t>(10, 3);
    data.TasksData = std::vector<TaskData>{};
    progress.UnlockedStagesData = std::vector<UnlockedStageData>{data};
    progress.AchievementsData = std::vector<AchievementData>{};
    GameplayProgressManager::Initialize(progress);
    for (const char* id : {"Kababi_Order_Rice", "Kababi_Order_Bread", "Kababi_Order_Ash", "BurntFood"}) {
        PlayerPrefsManager::SetInt(std::string("IsSeenTutorial_") + id, 1);
    }
    for (const char* item : {"KababKoobideh", "JujehKabab", "KababBarg", "Tomato", "Orange", "Herbs", "Bread", "Rice",
                             "Ash", "Doogh", "Brazier", "Furnace", "AshPot", "RicePot"}) {
        PlayerPrefsManager::SetInt(std::string("IsSeenTutorial_Kababi_") + item, 1);
    }
    SceneManager::RegisterScene("MainMenu", [](Scene&) {});
    SceneManager::RegisterScene("Kababi", BuildKababiStageScene);
    SceneManager::RegisterScene("KababiGameplay", BuildKababiGameplayScene);
    SceneManager::LoadSceneNow("MainMenu");
    SceneManager::LoadSceneNow("Kababi", LoadSceneMode::Additive);
    GameplaySceneInitializer::LevelNumber = 11;
    GameplaySceneInitializer::LevelFileName = "kababi_busy";
    SceneManager::LoadSceneNow("KababiGameplay", LoadSceneMode::Additive);
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("KababiGameplay"));

    HeadlessDriver driver(1.0f / 60.0f);
    if (!driver.StepUntil([] { return GameplayManager::IsInGameplay; }, 2000) ||
        !driver.StepUntil(
            [] {
                for (auto& spot : GameplayManager::Instance->_customerSpotsManager->customerSpots()) {
                    if (!spot->IsWaitingForOrders()) return false;
                }
                return true;
            },
            2000)) {
        state.SkipWithError("the level did not start");
        return;
    }
    GameObject* kitchen = SceneManager::GetSceneByName("KababiGameplay")->FindRoot("Kitchen");
    std::vector<CookingAppliance*> appliances;
    for (const char* name : {"Brazier0", "Brazier1", "Brazier2", "Brazier3", "Furnace", "AshPot", "RicePot"}) {
        appliances.push_back(FindIn(kitchen, name)->GetComponent<CookingAppliance>());
    }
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
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
    Runtime::ResetAll();
    PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_BusyKababiLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
