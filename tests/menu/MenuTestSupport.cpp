/*
 * Implements the fixture shared by the menu tests: it prepares the game's static state, loads the
 * menu scene with its shell objects, and moves between the menu and a stage page by pressing real
 * buttons. The order is SetUp, StartPlayer, LoadMenu, then OpenStage. Results are read back from
 * the stored preferences and from the action queue, not from labels on the screen.
 */
#include "tests/menu/MenuTest.h"

#include "engine/Application.h"
#include "engine/EventSystem.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "menu/AchievementsManager.h"
#include "menu/MainMenuManager.h"
#include "menu/StageSceneManager.h"
#include "menu/StageTasksManager.h"
#include "menu/StagesManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ShellObjects.h"
#include "shell/InGameNotificationManager.h"
#include "shell/LocalizationManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/game/SeenTutorials.h"

using namespace engine;


// The base call must come first, since it resets the statics that the following lines fill.
void MenuTest::SetUp() {
    EngineTest::SetUp();  // every static of the game is fresh
    Time::SetTimeScale(1);
    GameplayConfigsManager::Initialize();
    RegisterAllScenes();
}

void MenuTest::TearDown() {
    EngineTest::TearDown();
}

void MenuTest::StartPlayer(int coin, int gem, int level, int xp) {
    testsupport::MarkMenuTutorialsSeen();
    GameplayProgressManager::Initialize();
    GeneralResourcesManager::Initialize(coin, gem);
    LevelUpManager::Initialize(level, xp);
    GameplayActionsManager::Initialize();
}

void MenuTest::LoadMenu() {
    SceneManager::LoadSceneNow("MainMenu");
    AddShellObjects(*SceneManager::SceneForNewObjects());
    driver.Step();
}

// The card is found by name: "Tarvashi" gives "TarvashiCard". If the scene doesn't load in time,
// the ASSERT ends just this helper and the calling test runs on.
void MenuTest::OpenStage(const std::string& stage) {
    Click(stage + "Card", "PlayButton");
    ASSERT_TRUE(driver.StepUntil([] { return MainMenuManager::Instance && MainMenuManager::Instance->IsStageSceneLoaded(); }, 20));
    driver.Step(30);  // the page's opening tween
}

void MenuTest::BackToMenu() {
    ASSERT_NE(StageSceneManager::Instance, nullptr);
    // Presses the back button of the first active page and stops there, so one call closes at most
    // one page. With none active, just the steps below run.
    for (Popup* page : {StageSceneManager::Instance->_kitchenPopup.get(), StageSceneManager::Instance->_restaurantPopup.get(),
                        StageSceneManager::Instance->_levelSelectionPopup.get()}) {
        if (page && page->IsActive()) {
            Click(page->_backButton ? &page->_backButton->gameObject() : nullptr);
            break;
        }
    }
    driver.Step(3);
}

GameObject* MenuTest::Find(const std::string& under, const std::string& name) {
    return testsupport::FindInLoadedScenes(under, name);
}

void MenuTest::Click(GameObject* go) { testsupport::ClickButton(go); }

// Uses activeInHierarchy, so an object under a switched-off parent is not shown even if it is
// itself active. A name that matches nothing also gives false.
bool MenuTest::Shown(const std::string& under, const std::string& name) {
    GameObject* go = Find(under, name);
    return go && go->activeInHierarchy();
}

int MenuTest::Coin() { return PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey); }
int MenuTest::Gem() { return PlayerPrefsManager::GetInt(GeneralResourcesManager::GemKey); }
int MenuTest::Level() { return PlayerPrefsManager::GetInt(LevelUpManager::LevelKey); }
int MenuTest::XP() { return PlayerPrefsManager::GetInt(LevelUpManager::XPKey); }

int MenuTest::Queued(int32_t unionKey) {
    int n = 0;
    for (const auto& a : GameplayActionsManager::GameplayActions()) n += a->UnionKey() == unionKey ? 1 : 0;
    return n;
}

// Walks the whole queue so that the latest match wins, or null if there is none. The queue keeps
// ownership, so the pointer must not outlive the queued action. Callers cast it to the type
// belonging to the key they passed.
const Pelmora::Models::GameplayActionBase* MenuTest::LastQueued(int32_t unionKey) {
    const Pelmora::Models::GameplayActionBase* last = nullptr;
    for (const auto& a : GameplayActionsManager::GameplayActions()) {
        if (a->UnionKey() == unionKey) last = a.get();
    }
    return last;
}
