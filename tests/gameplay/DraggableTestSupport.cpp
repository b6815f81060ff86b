/*
 * Builds a kitchen that reacts to pointer input with no packaged scene: SetUp installs the event
 * system, the 2D raycaster and a main camera, and the helpers then add what a test needs. The two
 * install helpers differ in where the catalogue comes from, a shipped JSON file or rows written in
 * the test, and both pass through InstallProgress before building the level's static data. That
 * order matters, because the static data is built from the played stage's context after the
 * catalogue and progress are in place. MakeDraggable and MakeTutorialManager fill component fields
 * directly instead of loading prefabs.
 */
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/BoxCollider2D.h"
#include "engine/EventSystem.h"
#include "engine/Physics2DRaycaster.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialStepData.h"
#include "menu/StageSceneManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GameplayStaticData.h"
#include "state/Configs/JsonMapping.h"
#include "tests/gameplay/DraggableTest.h"

using namespace engine;
using namespace Pelmora::Models;

namespace kitchentest {

// The base set-up must run first, since it also sets the played stage that InstallKitchen relies
// on.
void KitchenDragTest::SetUp() {
    KitchenTest::SetUp();
    EventSystem::Install();
    // With a threshold of 0, a drag needs no minimum pointer travel before it begins.
    EventSystem::SetDragThreshold(0);
    Physics2DRaycaster::Install();
    // The scene's builder is empty, so the camera and everything a test touches have to be created
    // by hand after the load.
    SceneManager::RegisterScene("Kitchen", [](Scene&) {});
    SceneManager::LoadSceneNow("Kitchen");
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = Camera::MainCameraTag;
    cameraObject->transform().localPosition = {0, 0, CameraView::DefaultDepth};
    cameraObject->AddComponent<Camera>();
}

void KitchenDragTest::TearDown() {
    KitchenTest::TearDown();
}

namespace {
// Replaces the whole progress with one unlocked stage. The map hands its items over in name order,
// whatever order the test wrote them in. The stage is selected last, because the selection needs
// the progress that Initialize has just stored.
void InstallProgress(Stage stage, const std::map<std::string, int>& itemLevels, int levelsWon, int refills) {
    GameplayProgress progress;
    UnlockedStageData data;
    data.Stage = stage;
    data.RefillableFoodRemainedCount = refills;
    std::vector<StageItem> items;
    for (const auto& [name, level] : itemLevels) {
        StageItem item;
        item.Name = name;
        item.Level = level;
        items.push_back(item);
    }
    data.StageItems = items;
    // Each won level gets three stars, so levelsWon 2 gives {3, 3} and 0 gives a stage with no
    // level won. The count must not be negative, as the cast would turn it into a huge size.
    data.LevelsStars = std::vector<int32_t>(static_cast<size_t>(levelsWon), 3);
    data.TasksData = std::vector<TaskData>{};
    progress.UnlockedStagesData = std::vector<UnlockedStageData>{data};
    progress.AchievementsData = std::vector<AchievementData>{};
    GameplayProgressManager::Initialize(progress);
    StageSceneManager::SelectStageData(stage);
}
} // namespace

void KitchenDragTest::InstallKababi(const std::map<std::string, int>& itemLevels, int levelsWon, int refills) {
    std::ifstream file(std::string(Application::assetsPath()) +
                       "/AssetBundles/gameplayconfigs/assets/gameplayconfigs/1.0.0/kababi/kababiupgrades.json");
    // A fatal assertion leaves only this helper, so the calling test goes on without a catalogue
    // unless it checks for the failure itself.
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    StageSceneManager::UpgradesConfig = JsonMapping::FromText<UpgradesConfig>(text.str());
    InstallProgress(Stage::Kababi, itemLevels, levelsWon, refills);
    GameplaySceneInitializer::PlayedStage = Stage::Kababi;
    GameplayStaticData::Initialize(GameplaySceneInitializer::PlayedStageContext());
}

// Turns every row into an item or food with exactly one upgrade entry, then installs progress with
// one won level and no refills. It does not set the played stage but uses the Kababi value left by
// KitchenTest::SetUp.
void KitchenDragTest::InstallKitchen(const std::vector<EquipmentRow>& equipment, const std::vector<FoodRow>& foods,
                                     const std::map<std::string, int>& itemLevels) {
    UpgradesConfig config;
    for (const auto& row : equipment) {
        KitchenItem item;
        item.Name = row.name;
        KitchenItemUpgrade upgrade;
        upgrade.Capacity = row.capacity;
        upgrade.PrepTime = row.prepTime;
        upgrade.BurnTime = row.burnTime;
        item.Upgrades.push_back(upgrade);
        config.KitchenEquipment.push_back(item);
    }
    for (const auto& row : foods) {
        Food food;
        food.Name = row.name;
        food.XP = row.xp;
        FoodUpgrade upgrade;
        upgrade.Price = row.price;
        upgrade.RefillRequiredGem = row.refillGem;
        food.Upgrades.push_back(upgrade);
        config.Food.push_back(food);
    }
    StageSceneManager::UpgradesConfig = config;
    InstallProgress(Stage::Kababi, itemLevels, 1, 0);
    GameplayStaticData::Initialize(GameplaySceneInitializer::PlayedStageContext());
}

// The position is local, so with a parent it is an offset from that parent. The object's name
// doubles as its sprite name.
Draggable* KitchenDragTest::MakeDraggable(const std::string& name, Vector3 at, FoodSet foodSet, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().localPosition = at;
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = name;
    renderer->sortingLayerName = SortingLayer::OnTable;
    renderer->sortingOrder = 5;
    // The collider gives the 2D raycaster a shape to hit; without one the pointer could not pick
    // the object up.
    go->AddComponent<BoxCollider2D>();
    auto* draggable = go->AddComponent<Draggable>();
    draggable->_foodSet = std::move(foodSet);
    return draggable;
}

// Makes one single-step tutorial per id, in the order given, and all of them wait for the same
// event. Ids {"A", "B"} give the objects Tutorial_A and Tutorial_B under the manager, each with
// its own Step0 child.
TutorialManager* KitchenDragTest::MakeTutorialManager(const std::vector<std::string>& ids,
                                                      GameEventToAdvanceTutorial waitsFor) {
    GameObject* go = GameObject::Create("TutorialManager");
    auto* manager = go->AddComponent<TutorialManager>();
    for (const auto& id : ids) {
    GameObject* tutorialObject = GameObject::Create("Tutorial_" + id, go);
    auto* tutorial = tutorialObject->AddComponent<Tutorial>();
    tutorial->ID = id;
    auto* step = GameObject::Create("Step0", tutorialObject)->AddComponent<TutorialStepData>();
    step->GameEventToAdvance = waitsFor;
    tutorial->_steps.push_back(step);
    tutorial->_doneStepIndex = 0;
    manager->_tutorials.push_back(tutorial);
    }
    return manager;
}

} // namespace kitchentest
