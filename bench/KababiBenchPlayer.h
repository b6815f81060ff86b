#pragma once
// What the kitchen benchmarks share: a player with Kababi open and every Kababi tutorial
// seen, in a fresh store under `dir`, with the given level files installed; and the busy
// Kababi level, loaded on top of its stage scene, with every spot waiting for its orders.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/customers/CustomerSpot.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "scenes/GameSignals.h"
#include "scenes/KababiGameplayScene.h"
#include "scenes/KababiStageScene.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"

namespace kababibench {

// A level that keeps three customers waiting with two orders each, for as long as a run takes.
inline constexpr const char* BusyLevel = R"({"extraCustomersDataFileName":"","coinTargets":[60,80,100],"time":100000,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[
 {"isDelay":false,"time":100000,"tipMaxSeconds":5,"orders":[["Rice","KababKoobideh","Tomato","Herbs"],["Ash"]]},
 {"isDelay":false,"time":100000,"tipMaxSeconds":5,"orders":[["Bread","JujehKabab","Orange"],["Doogh"]]},
 {"isDelay":false,"time":100000,"tipMaxSeconds":5,"orders":[["Ash"],["Rice","KababBarg"]]}]})";

inline void PreparePlayer(const std::filesystem::path& dir,
                          const std::vector<Pelmora::Models::ChangedGameplayConfig>& levels,
                          std::vector<Pelmora::Models::StageItem> stageItems, std::vector<int32_t> levelsStars) {
    using namespace Pelmora::Models;
    std::filesystem::create_directories(dir);
    engine::Runtime::ResetAll();
    ConnectGameSignals();  // the stage tasks, achievements and ads hear the level, as in the game
    engine::Log::SetEcho(false);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::PlayerPrefs::Open((dir / "prefs.sqlite").string());
    GameplayConfigsManager::Initialize();
    GameplayConfigsManager::UpdateGameplayConfigs(std::string("9.9.9"), levels);
    GeneralResourcesManager::Initialize(100, 5);
    LevelUpManager::Initialize(1, 0);
    GameplayActionsManager::Initialize();
    GameplayProgress progress;
    UnlockedStageData data;
    data.Stage = Stage::Kababi;
    data.RefillableFoodRemainedCount = 5;
    data.StageItems = std::move(stageItems);
    data.LevelsStars = std::move(levelsStars);
    data.TasksData = std::vector<TaskData>{};
    progress.UnlockedStagesData = std::vector<UnlockedStageData>{data};
    progress.AchievementsData = std::vector<AchievementData>{};
    GameplayProgressManager::Initialize(progress);
    for (const char* id : {"Kababi_Order_Rice", "Kababi_Order_Bread", "Kababi_Order_Ash", "BurntFood", "Achievement"}) {
        PlayerPrefsManager::SetInt(std::string("IsSeenTutorial_") + id, 1);
    }
    for (const char* item : {"KababKoobideh", "JujehKabab", "KababBarg", "Tomato", "Orange", "Herbs", "Bread", "Rice",
                             "Ash", "Doogh", "Brazier", "Furnace", "AshPot", "RicePot"}) {
        PlayerPrefsManager::SetInt(std::string("IsSeenTutorial_Kababi_") + item, 1);
    }
}

// The busy level with the braziers at their last upgrade (four of them). False when the
// level did not start or its customers never all reached their spots.
inline bool StartBusyLevel(const std::filesystem::path& dir, engine::HeadlessDriver& driver) {
    using namespace engine;
    PreparePlayer(dir, {{"kababi\\levels\\kababi_busy", BusyLevel}}, {{"Brazier", 3, std::nullopt, {}}},
                  std::vector<int32_t>(10, 3));
    SceneManager::RegisterScene("MainMenu", [](Scene&) {});
    SceneManager::RegisterScene("Kababi", BuildKababiStageScene);
    SceneManager::RegisterScene("KababiGameplay", BuildKababiGameplayScene);
    SceneManager::LoadSceneNow("MainMenu");
    SceneManager::LoadSceneNow("Kababi", LoadSceneMode::Additive);
    GameplaySceneInitializer::LevelNumber = 11;
    GameplaySceneInitializer::LevelFileName = "kababi_busy";
    SceneManager::LoadSceneNow("KababiGameplay", LoadSceneMode::Additive);
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("KababiGameplay"));
    return driver.StepUntil([] { return GameplayManager::IsInGameplay; }, 2000) &&
           driver.StepUntil(
               [] {
                   for (auto& spot : GameplayManager::Instance->_customerSpotsManager->customerSpots()) {
                       if (!spot->IsWaitingForOrders()) return false;
                   }
                   return true;
               },
               2000);
}

} // namespace kababibench
