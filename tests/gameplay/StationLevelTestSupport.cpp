/*
 * Sets up a saved game for one stage, loads its real scenes and plays them through the pointer.
 * SetUpStage comes first: it records the stage and level file that OpenLevel loads and registers
 * the scenes under the names that OpenLevel and Station put together. Once a level is open,
 * Station finds kitchen objects by name, and At, Tap and Drag turn their world positions into the
 * screen points the driver works with. Customers are reached by spot index through the current
 * GameplayManager.
 */
#include "Models/EnumNames.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/customers/CustomerMoney.h"
#include "gameplay/customers/CustomerSpotOrdersManager.h"
#include "gameplay/customers/CustomerSpotsManager.h"
#include "gameplay/kitchen/Draggable.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "shell/LocalizationManager.h"
#include "shell/SoundManager.h"
#include "shop/InterstitialAdManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/gameplay/StationLevelTest.h"
#include "scenes/KababiGameplayScene.h"
#include "scenes/KababiStageScene.h"
#include "scenes/PastryGameplayScene.h"
#include "scenes/PastryStageScene.h"
#include "scenes/PizzaGameplayScene.h"
#include "scenes/PizzaStageScene.h"
#include "scenes/TarvashiGameplayScene.h"
#include "scenes/TarvashiStageScene.h"

using namespace engine;
using namespace Pelmora::Models;

namespace kitchentest {

void StationLevelTest::SetUpStage(Stage stage, const std::vector<LevelFile>& levels,
                                  const std::vector<std::string>& itemNames, const std::vector<std::string>& orderBases) {
    _stage = stage;
    _levelFile = levels.empty() ? std::string() : levels.front().name;
    EventSystem::Install();
    EventSystem::SetDragThreshold(0);
    Time::SetTimeScale(1);
    GameplayConfigsManager::Initialize();
    const std::string folder = EnumName(stage);
    // Two spellings are needed: config paths take the stage in lower case, while scene names and
    // tutorial keys keep the enum's spelling. For Stage::Tarvashi a level file lands under
    // tarvashi\levels\, its scene is Tarvashi.
    std::string lower = folder;
    for (auto& c : lower) {
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::vector<ChangedGameplayConfig> changes;
    for (const auto& level : levels) {
        changes.push_back({lower + "\\levels\\" + level.name, level.json});
    }
    GameplayConfigsManager::UpdateGameplayConfigs(std::string("9.9.9"), changes);
    GeneralResourcesManager::Initialize(100, 5);
    LevelUpManager::Initialize(1, 0);
    GameplayActionsManager::Initialize();

    GameplayProgress progress;
    UnlockedStageData data;
    data.Stage = stage;
    data.RefillableFoodRemainedCount = 2;
    data.StageItems = std::vector<StageItem>{};
    // Ten entries of three stars each, which makes level 11, the default number of OpenLevel, the
    // next one after those already won.
    data.LevelsStars = std::vector<int32_t>(10, 3);
    data.TasksData = std::vector<TaskData>{};
    progress.UnlockedStagesData = std::vector<UnlockedStageData>{data};
    progress.AchievementsData = std::vector<AchievementData>{};
    GameplayProgressManager::Initialize(progress);
    // Items and orders have separate keys, so a food in both lists is marked twice: Fries gives
    // IsSeenTutorial_Tarvashi_Fries here and IsSeenTutorial_Tarvashi_Order_Fries in the next loop.
    for (const auto& item : itemNames) {
        PlayerPrefsManager::SetInt("IsSeenTutorial_" + folder + "_" + item, 1);
    }
    for (const auto& base : orderBases) {
        PlayerPrefsManager::SetInt("IsSeenTutorial_" + folder + "_Order_" + base, 1);
    }
    // These tutorials belong to no stage, so their keys carry no stage name.
    for (const char* id : {"Achievement", "BurntFood"}) {
        PlayerPrefsManager::SetInt(std::string("IsSeenTutorial_") + id, 1);
    }
    // An empty builder is enough: OpenLevel needs the menu only as a bare scene to add the stage
    // to.
    SceneManager::RegisterScene("MainMenu", [](Scene&) {});
    SceneManager::RegisterScene("Tarvashi", BuildTarvashiStageScene);
    SceneManager::RegisterScene("Kababi", BuildKababiStageScene);
    SceneManager::RegisterScene("Pastry", BuildPastryStageScene);
    SceneManager::RegisterScene("Pizza", BuildPizzaStageScene);
    // A gameplay scene must be registered as the enum name plus "Gameplay", since OpenLevel and
    // Station build the name that way.
    SceneManager::RegisterScene("TarvashiGameplay", BuildTarvashiGameplayScene);
    SceneManager::RegisterScene("KababiGameplay", BuildKababiGameplayScene);
    SceneManager::RegisterScene("PastryGameplay", BuildPastryGameplayScene);
    SceneManager::RegisterScene("PizzaGameplay", BuildPizzaGameplayScene);
}

void StationLevelTest::TearDown() {
    KitchenTest::TearDown();
}

void StationLevelTest::OpenLevel(const std::string& levelFile, int number) {
    const std::string stage = EnumName(_stage);
    SceneManager::LoadSceneNow("MainMenu");
    SceneManager::LoadSceneNow(stage, LoadSceneMode::Additive);
    // LoadSceneNow has no parameter for the level, so both statics must be set before the gameplay
    // scene loads.
    GameplaySceneInitializer::LevelNumber = number;
    GameplaySceneInitializer::LevelFileName = levelFile;
    SceneManager::LoadSceneNow(stage + "Gameplay", LoadSceneMode::Additive);
    SceneManager::SetActiveScene(SceneManager::GetSceneByName(stage + "Gameplay"));
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(driver.StepUntil([] { return GameplayManager::IsInGameplay; }, 400));
}

// The root must not be null; unlike Station, this does not check it.
GameObject* StationLevelTest::FindIn(GameObject* root, const std::string& name) { return root->FindInHierarchy(name); }


// Searches only below the Kitchen root and also finds inactive objects, which lets tests check
// that a plate is hidden. A missing scene, root or name records a failure and returns null without
// ending the test.
GameObject* StationLevelTest::Station(const std::string& name) const {
    Scene* scene = SceneManager::GetSceneByName(EnumName(_stage) + "Gameplay");
    GameObject* kitchen = scene ? scene->FindRoot("Kitchen") : nullptr;
    GameObject* found = kitchen ? kitchen->FindInHierarchy(name) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A missing object gives the origin, so a tap or drag still runs after Station has recorded the
// failure.
Vector3 StationLevelTest::At(const std::string& name) const {
    GameObject* go = Station(name);
    return go ? go->transform().position() : Vector3{};
}

void StationLevelTest::Tap(const std::string& name) { driver.Tap(Camera::MainView().WorldToScreenPoint(At(name))); }

void StationLevelTest::Drag(Vector3 from, Vector3 to) {
    // Both points are fixed before the pointer moves; a target that moves during the drag is not
    // followed.
    driver.Drag(Camera::MainView().WorldToScreenPoint(from), Camera::MainView().WorldToScreenPoint(to), 5);
    driver.StepSeconds(0.3f);
}

// The index counts from 0 and is not checked. A level must be open, and the spot stays owned by
// the manager.
CustomerSpot* StationLevelTest::Spot(int index) const {
    return GameplayManager::Instance->_customerSpotsManager->customerSpots()[static_cast<size_t>(index)].get();
}

Vector3 StationLevelTest::Bubble(int spot) const { return Spot(spot)->ordersManager()->transform().position(); }

void StationLevelTest::WaitForOrders(int spot) {
    ASSERT_TRUE(driver.StepUntil([this, spot] { return Spot(spot)->IsWaitingForOrders(); }, 400));
}

int StationLevelTest::CollectMoney(int spot) {
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(driver.StepUntil([this, spot] { return Spot(spot)->customerMoney()->IsShown(); }, 200));
    // Read before the tap, so the result does not depend on what collecting does to the spot.
    const int earned = Spot(spot)->earnedMoney();
    driver.Tap(Camera::MainView().WorldToScreenPoint(Spot(spot)->customerMoney()->transform().position()));
    return earned;
}

const FoodSet& StationLevelTest::Carried(const std::string& name) const {
    return Station(name)->GetComponent<Draggable>()->FoodSet();
}

} // namespace kitchentest
