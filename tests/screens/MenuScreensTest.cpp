// The menu and a stage's kitchen and restaurant pages, drawn offscreen for a person to
// look at (test outputs), with a few pixels a player would notice.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "menu/MainMenuManager.h"
#include "menu/StageSceneManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/ShellObjects.h"
#include "shell/LocalizationManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "tests/screens/LayoutCheck.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/SeenTutorials.h"

namespace {

// Loads the menu, opens a stage through its play button, and visits the kitchen page, the
// restaurant page and the tasks in one test, each step starting from the screen the last one left.
// At each stop it advances the engine, draws, saves a picture and runs the layout check. Mirroring
// between Persian and English is checked by comparing the objects' centres, and a few pixels show
// that something was really drawn. The managers keep static state, so the fixture resets them
// around the test.
class MenuScreensTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The resets come before the Initialize calls below, which would otherwise have their work
        // wiped. They clear what an earlier test in the same process may have left.
        MainMenuManager::ResetStatics();
        StageSceneManager::ResetStatics();
        LocalizationManager::Reset();
        GameplayActionsManager::Reset();
        GameplayProgressManager::Reset();
        GameplayConfigsManager::Reset();
        LevelUpManager::Reset();
        GameplayConfigsManager::Initialize();
        GameplayProgressManager::Initialize();
        GeneralResourcesManager::Initialize(1250, 14);
        LevelUpManager::Initialize(3, 20);
        testsupport::MarkMenuTutorialsSeen();
        GameplayActionsManager::Initialize();
        RegisterAllScenes();
        outputs = PELMORA_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(outputs);
        // Fatal, so gtest skips the test body when the renderer did not start.
        ASSERT_TRUE(offscreen.isReady());
    }
    void TearDown() override {
        // Static state outlives the fixture, so it is cleared here, before the base class takes
        // down the engine.
        MainMenuManager::ResetStatics();
        StageSceneManager::ResetStatics();
        GameplayProgressManager::Reset();
        GameplayConfigsManager::Reset();
        LevelUpManager::Reset();
        EngineTest::TearDown();
    }
    static engine::GameObject* Find(const std::string& name) { return testsupport::FindInLoadedScenes(name); }
    std::string Output(const std::string& name) const { return (outputs / name).string(); }
    std::filesystem::path outputs;
    engine::sdl::OffscreenRenderer offscreen;
    screens::LayoutCheck layout;
};

TEST_F(MenuScreensTest, TheMenuAndTheKitchenAndRestaurantPages) {
    engine::SceneManager::LoadSceneNow("MainMenu");
    AddShellObjects(*engine::SceneManager::SceneForNewObjects());
    driver.StepSeconds(3.5f);  // the header slides in, the play buttons pop in
    offscreen.Draw();
    EXPECT_TRUE(offscreen.SavePng(Output("main-menu.png")));
    screens::ExpectLayoutOk(layout, "main menu");
    // Kept as a colour value from the menu's frame, because later draws replace that frame. It is
    // used twice: against the card here, and against the kitchen page once the stage is open.
    const engine::Color background = offscreen.PixelAt({540, 1500});
    EXPECT_NE(offscreen.PixelAt({290, 700}), background) << "the Tarvashi card";

    auto* card = Find("TarvashiCard");
    ASSERT_NE(card, nullptr);
    // Searched for inside the card, since other cards have play buttons too. The null test in the
    // visitor keeps the first match. The visitor receives const objects, so the cast is needed to
    // click the one it finds.
    engine::GameObject* play = nullptr;
    card->VisitHierarchy(true, [&](const engine::GameObject& go) {
        if (!play && go.name() == "PlayButton") play = const_cast<engine::GameObject*>(&go);
    });
    ASSERT_NE(play, nullptr);
    play->GetComponent<engine::Button>()->onClick.Invoke();
    driver.StepSeconds(1.5f);
    // Fatal, because everything after this looks for objects of the stage's scene.
    ASSERT_TRUE(MainMenuManager::Instance->IsStageSceneLoaded());
    offscreen.Draw();
    EXPECT_TRUE(offscreen.SavePng(Output("stage-kitchen.png")));
    screens::ExpectLayoutOk(layout, "stage kitchen page");
    EXPECT_NE(offscreen.PixelAt({540, 700}), background) << "the kitchen page covers the menu";

    // The selected item's figures read from the right in Persian and from the left in
    // English: the label first, then the current value, the arrow and the next one.
    auto centreX = [](const std::string& row, const std::string& part) {
        engine::GameObject* go = Find(row);
        // An empty part means the row itself is measured, as for ItemImage and the tabs. A missing
        // row leaves child null as well.
        engine::GameObject* child = go && !part.empty() ? go->FindChild(part) : go;
        EXPECT_NE(child, nullptr) << row << "/" << part;
        // A missing object has already failed the test above. Returning 0 lets the remaining
        // checks run without a null dereference, though a comparison made with that 0 says nothing
        // by itself.
        return child ? child->GetComponent<engine::RectTransform>()->screenRect().Center().x : 0.0f;
    };
    auto arrowSprite = [] {
        engine::GameObject* row = Find("PrepTime");
        engine::GameObject* arrow = row ? row->FindChild("Arrow") : nullptr;
        // An empty name stands for a missing arrow. It equals neither expected sprite, so the
        // comparison fails with a readable message.
        return arrow ? arrow->GetComponent<engine::Image>()->sprite : std::string();
    };
    // Together the two comparisons fix the whole order. Centres of 800, 540 and 300 for label,
    // current and next would pass, and swapping any two would fail.
    EXPECT_GT(centreX("PrepTime", "Label"), centreX("PrepTime", "Current"));
    EXPECT_GT(centreX("PrepTime", "Current"), centreX("PrepTime", "Next"));
    // 540 is the middle of the 1080-wide screen.
    EXPECT_GT(centreX("ItemImage", ""), 540) << "the item's picture on the right";
    EXPECT_EQ(arrowSprite(), "ArrowLeft");
    EXPECT_GT(centreX("KitchenTab", ""), centreX("LevelsTab", "")) << "the first tab on the right";
    // The page stays open and is expected to mirror in place. Each comparison made above is
    // repeated the other way round after two steps, and the arrow's sprite must change too, not
    // only its position.
    LocalizationManager::SetLanguage(1);
    driver.Step(2);
    EXPECT_LT(centreX("PrepTime", "Label"), centreX("PrepTime", "Current"));
    EXPECT_LT(centreX("PrepTime", "Current"), centreX("PrepTime", "Next"));
    EXPECT_LT(centreX("ItemImage", ""), 540);
    EXPECT_EQ(arrowSprite(), "ArrowRight");
    EXPECT_LT(centreX("KitchenTab", ""), centreX("LevelsTab", ""));
    offscreen.Draw();
    EXPECT_TRUE(offscreen.SavePng(Output("stage-kitchen-english.png")));
    screens::ExpectLayoutOk(layout, "stage kitchen page");
    // Back to Persian, which the right-hand checks on the restaurant page depend on.
    LocalizationManager::SetLanguage(0);
    driver.Step(2);

    auto* tab = Find("RestaurantTab");
    ASSERT_NE(tab, nullptr);
    tab->GetComponent<engine::Button>()->onClick.Invoke();
    driver.StepSeconds(1.0f);
    offscreen.Draw();
    EXPECT_TRUE(offscreen.SavePng(Output("stage-restaurant.png")));
    screens::ExpectLayoutOk(layout, "stage restaurant page");
    // The row opens at its reading end: in Persian its first item on the right, in view.
    auto* items = Find("RestaurantItemsView");
    ASSERT_NE(items, nullptr);
    auto* row = items->FindChild("Items");
    // Two items are needed because the first two are read by index below. The null test comes
    // first, so a missing row fails here and is not dereferenced.
    ASSERT_TRUE(row && row->children().size() >= 2);
    const engine::Rect view = items->GetComponent<engine::RectTransform>()->screenRect();
    const engine::Rect first = row->children()[0]->GetComponent<engine::RectTransform>()->screenRect();
    const engine::Rect second = row->children()[1]->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_GT(first.Center().x, second.Center().x);
    // The first item must lie wholly inside the view, with one pixel of slack on either side.
    EXPECT_GE(first.x, view.x - 1);
    EXPECT_LE(first.x + first.width, view.x + view.width + 1);
    // The item's right edge should stand 20 pixels inside the view's right edge, give or take 2.
    // For a view at x 40 and 1000 wide, the target is 1020, so an item at x 820 and 200 wide
    // passes, and right edges from 1018 to 1022 are accepted.
    EXPECT_NEAR(first.x + first.width, view.x + view.width - 20, 2) << "against the right edge";

    // The stage's tasks, in both languages: each row's description and counter in one script.
    for (int language : {0, 1}) {
        // Set before the click, so the tasks are opened in the language being checked.
        LocalizationManager::SetLanguage(language);
        driver.Step(2);
        auto* tasks = Find("TasksButton");
        ASSERT_NE(tasks, nullptr);
        tasks->GetComponent<engine::Button>()->onClick.Invoke();
        driver.StepSeconds(1.0f);
        offscreen.Draw();
        // Gives stage-tasks.png for Persian and stage-tasks-english.png for English, so the second
        // pass does not overwrite the first picture.
        EXPECT_TRUE(offscreen.SavePng(Output(std::string("stage-tasks") + (language == 0 ? "" : "-english") + ".png")));
        screens::ExpectLayoutOk(layout, "stage tasks");
    }
}

} // namespace
