/*
 * Drives the level map the way a player does, from the main menu through a kitchen page to the
 * map, into a level and back, and checks what is shown after each move. The fixture prepares the
 * Tarvashi stage with a three-second level and registers the menu scene that OpenMap loads. A test
 * writes the stars first, then opens the map, then reads its buttons through Map and LevelButton.
 * The selected stage, its stars, the language and the loaded scenes are reached through static
 * calls, so that order matters. The scroll formula is tested on its own, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "gameplay/level/LevelSelectionPopup.h"
#include "menu/MainMenuManager.h"
#include "menu/StageSceneManager.h"
#include "scenes/KitchenStageScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/UiBuilder.h"
#include "shell/LocalizationManager.h"
#include "shell/Popup.h"
#include "state/GameplayProgressManager.h"
#include "tests/gameplay/StationLevelTest.h"
#include "scenes/KitchenStageScene.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;

// A level nobody can serve in time: it ends after 3 s with no stars.
constexpr const char* ShortLevel = R"({"extraCustomersDataFileName":"","coinTargets":[10,20,30],"time":3,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":0,
 "extraRewards":null,"customers":[{"isDelay":false,"time":30,"tipMaxSeconds":0,"orders":[["Fries"]]}]})";

TEST(LevelSelectionPopupScrollTest, TheMapScrollsTowardTheRowOfTheOpenLevel) {
    struct Case {
        int finished, buttons;
        float target;
    };
    // The targets fit four buttons to a row and two rows in view, with 1 as the top and 0 as the
    // bottom. For 6 of 20 the open level is on row 6 / 4 = 1, counted from zero, and five rows
    // leave 5 - 2 = 3 scroll steps, hence 1 - 1/3. For 19 of 20 the row is 4, which has to be held
    // at step 3.
    const Case cases[] = {
        {6, 20, 1.0f - 1.0f / 3.0f},  // five rows, the open level on the second
        {0, 20, 1.0f},                // nothing won: the top
        {19, 20, 0.0f},               // past the end: the bottom
        {4, 12, 0.0f},                // three rows, the second row is the last scroll stop
        {5, 8, 1.0f},                 // two rows: all in view, no division by zero
        {0, 1, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(LevelSelectionPopup::ScrollTarget(c.finished, c.buttons), c.target)
            << c.finished << " of " << c.buttons;
    }
}

class LevelMapTest : public kitchentest::StationLevelTest {
protected:
    void SetUp() override {
        StationLevelTest::SetUp();
        // The tests start level 4, whose file is tarvashi_4. Being given the short level, it ends
        // by itself after a few seconds with no stars.
        SetUpStage(Stage::Tarvashi, "tarvashi_4", ShortLevel,
                   {"Tarvash", "Fries", "HotDog", "Burger", "Bread", "Lettuce", "Tomato", "Pickles", "Ketchup",
                    "WhiteSauce", "Drink", "DeepFryer", "FryingPan", "FoodWarmer"},
                   {"Bread", "Fries"});
        // OpenMap loads the menu by this name, so the registration has to come before it.
        SceneManager::RegisterScene("MainMenu", BuildMainMenuScene);
    }
    // Takes one entry per won level, level 1 first. The length decides which level is open: three
    // entries open level 4. The stage is selected before StageData is used, so that the stars land
    // in the Tarvashi data.
    void SetStars(std::vector<int32_t> stars) {
        StageSceneManager::SelectStageData(Stage::Tarvashi);
        StageSceneManager::StageData()->LevelsStars = std::move(stars);
    }
    // Through the menu's own buttons: the Tarvashi card's play button opens the kitchen
    // page, whose tab leads to the level map.
    void OpenMap() {
        // The ASSERT macros return from this helper and not from the test that called it. A test
        // therefore goes on after a failed OpenMap, with the failure recorded.
        SceneManager::LoadSceneNow("MainMenu");
        ASSERT_NE(MainMenuManager::Instance, nullptr);
        driver.Step();
        Click(FindIn(SceneManager::GetSceneByName("MainMenu")->FindRoot("Canvas"), "TarvashiCard"), "PlayButton");
        // The stage scene is loaded over several frames, so the wait polls for it and gives up
        // after 20 steps.
        ASSERT_TRUE(driver.StepUntil([] { return MainMenuManager::Instance->IsStageSceneLoaded(); }, 20));
        driver.Step(30);  // the page's opening tween
        ASSERT_TRUE(StageSceneManager::Instance->_kitchenPopup->IsActive());
        Click(FindIn(StageSceneManager::Instance->_kitchenPopup->_popupObject.get(), "LevelsTab"));
        driver.Step(2);
    }
    // Finds a child by name and presses it. A missing parent or child is reported as a failure
    // before anything is dereferenced.
    static void Click(GameObject* parent, const std::string& child) {
        ASSERT_NE(parent, nullptr);
        Click(FindIn(parent, child));
    }
    // Invokes the click handlers directly, with no pointer event in between. The object must carry
    // a Button.
    static void Click(GameObject* go) {
        ASSERT_NE(go, nullptr);
        go->GetComponent<engine::Button>()->onClick.Invoke();
    }
    // Looks the map up afresh on each call, because leaving for a level unloads the stage scene
    // and a pointer kept from before would dangle. A missing scene, canvas or page gives null.
    LevelSelectionPopup* Map() const {
        Scene* stage = SceneManager::GetSceneByName("Tarvashi");
        GameObject* canvas = stage ? stage->FindRoot("Canvas") : nullptr;
        GameObject* page = canvas ? FindIn(canvas, "LevelSelectionPopup") : nullptr;
        auto maps = page ? page->GetComponentsInChildren<LevelSelectionPopup>(true) : std::vector<LevelSelectionPopup*>{};
        return maps.empty() ? nullptr : maps.front();
    }
    // Level numbers start at 1 and the vector at 0, so level 4 is _levels[3]. The map must be
    // loaded and the number within its size, as neither is checked here.
    Level* LevelButton(int number) const { return Map()->_levels[static_cast<size_t>(number - 1)].get(); }
};

TEST_F(LevelMapTest, WonLevelsShowTheirStarsTheNextIsOpenAndLaterOnesAreLocked) {
    SetStars({3, 1, 2});
    OpenMap();
    LevelSelectionPopup* map = Map();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->_levels.size(), 12u);  // one per level file of the stage
    // Indexed by number - 1. Levels 1 to 3 show the stars set above, level 4 is open with none
    // yet, and level 5 is the first locked one.
    const char* expected[] = {"LevelStars3", "LevelStars1", "LevelStars2", "LevelStars0", "LevelLocked"};
    for (int number = 1; number <= 5; ++number) {
        Level* level = LevelButton(number);
        EXPECT_EQ(level->levelNumber(), number);
        EXPECT_EQ(level->_image->sprite, expected[number - 1]) << number;
        // The open level can be played as well as the three won ones, hence 4 and not 3.
        EXPECT_EQ(level->_playButton->activeSelf(), number <= 4) << number;
        EXPECT_EQ(level->_levelNumberText->text, std::to_string(number));
    }
    EXPECT_EQ(map->nextLevel(), LevelButton(4));
    EXPECT_EQ(LevelButton(3)->levelFileName(), "tarvashi_3_with_extra_reward");
    EXPECT_FALSE(LevelButton(3)->_extraRewardIcon->activeSelf());  // won already
    // Level 8 is still locked but already advertises its reward, while level 9 has none to show.
    EXPECT_TRUE(LevelButton(8)->_extraRewardIcon->activeSelf());
    EXPECT_FALSE(LevelButton(9)->_extraRewardIcon->activeSelf());
    EXPECT_EQ(LevelButton(12)->_image->sprite, "LevelLocked");
}

TEST_F(LevelMapTest, EveryLevelWonReplaysTheLastFromThePlayButton) {
    SetStars(std::vector<int32_t>(12, 2));
    OpenMap();
    // With twelve wins the next level would be number 13, which does not exist, so the map stays
    // on the last one.
    EXPECT_EQ(Map()->nextLevel(), LevelButton(12));
    EXPECT_EQ(LevelButton(12)->_image->sprite, "LevelStars2");
}

TEST_F(LevelMapTest, ALevelStartedFromTheMapComesBackToThePageOfItsChoice) {
    struct Case {
        bool continueButton;
        OutroPage expected;
    };
    // Return leads to the level map and continue to the kitchen page. Both rounds start from the
    // same three wins, so level 4 is the open one each time.
    for (const Case c : {Case{false, OutroPage::LevelSelection}, Case{true, OutroPage::Kitchen}}) {
        SCOPED_TRACE(c.continueButton ? "continue" : "return");
        SetStars({3, 3, 3});
        OpenMap();
        // Two quick presses on two levels: only the first loads.
        LevelButton(4)->OnPlayButtonClick();
        LevelButton(2)->OnPlayButtonClick();
        ASSERT_TRUE(driver.StepUntil([] { return GameplayManager::IsInGameplay; }, 400));
        EXPECT_EQ(GameplaySceneInitializer::LevelNumber, 4);
        EXPECT_EQ(GameplaySceneInitializer::LevelFileName, "tarvashi_4");
        // The menu and the stage are both gone during play, so coming back has to load them again.
        EXPECT_FALSE(SceneManager::IsSceneLoaded("MainMenu"));
        EXPECT_FALSE(SceneManager::IsSceneLoaded("Tarvashi"));

        auto* manager = GameplayManager::Instance;
        // Nobody is served here: the level's own clock runs out and finishes it.
        ASSERT_TRUE(driver.StepUntil([manager] { return manager->isLevelFinished(); }, 400));
        driver.StepSeconds(3);
        LevelFinishPopup* finish = manager->_levelFinishPopup.get();
        if (c.continueButton) {
            finish->OnContinueButtonClick();
        } else {
            finish->OnReturnButtonClick();
        }
        // In the continue round this is the other button. If the second press counted, the page
        // checked below would be LevelSelection instead of Kitchen.
        finish->OnReturnButtonClick();  // a second press changes nothing
        // The flag is up from the press until the gameplay scene has gone, and must be down again
        // afterwards.
        EXPECT_TRUE(MainMenuManager::IsLoadingStageSceneAfterLevelFinished);
        ASSERT_TRUE(driver.StepUntil([] { return !SceneManager::IsSceneLoaded("TarvashiGameplay"); }, 60));
        EXPECT_FALSE(MainMenuManager::IsLoadingStageSceneAfterLevelFinished);
        ASSERT_TRUE(SceneManager::IsSceneLoaded("MainMenu"));
        ASSERT_TRUE(SceneManager::IsSceneLoaded("Tarvashi"));
        ASSERT_NE(MainMenuManager::Instance, nullptr);
        EXPECT_TRUE(MainMenuManager::Instance->IsStageSceneLoaded());
        // The menu scene is loaded beneath the stage, but its own interface stays hidden until the
        // player goes back.
        EXPECT_FALSE(MainMenuManager::Instance->_mainMenu->activeSelf());
        EXPECT_EQ(StageSceneManager::StageInitialPage, c.expected);
        // Gives the page time to open before its popups are asked whether they are active.
        driver.Step(30);
        auto* stage = StageSceneManager::Instance;
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->_levelSelectionPopup->IsActive(), c.expected == OutroPage::LevelSelection);
        EXPECT_EQ(stage->_kitchenPopup->IsActive(), c.expected == OutroPage::Kitchen);
        if (c.expected == OutroPage::LevelSelection) {
            // Lost with no stars: the same level stays the open one.
            ASSERT_EQ(Map()->_levels.size(), 12u);
            EXPECT_EQ(Map()->nextLevel(), LevelButton(4));
        }

        // The page's back button returns to the menu and takes the stage away.
        MainMenuManager::Instance->EnableMenuUI();
        driver.Step(3);
        EXPECT_FALSE(SceneManager::IsSceneLoaded("Tarvashi"));
        EXPECT_TRUE(MainMenuManager::Instance->_mainMenu->activeSelf());
    }
}

// Persian reads from the right: level 1 starts the map's rows at the upper right, and the
// level header's groups change sides (the level and customers on the right, the timer on
// the left); in English the other way round.
TEST_F(LevelMapTest, InPersianTheMapRowsAndTheHeaderGroupsAreMirrored) {
    struct Case {
        const char* language;
        int index;
        bool rightToLeft;
    };
    for (const Case c : {Case{"Farsi", 0, true}, Case{"English", 1, false}}) {
        SCOPED_TRACE(c.language);
        // The language is set before OpenMap, so the menu, the map and the level are all built
        // under it.
        LocalizationManager::SetCurrentLanguageIndex(c.index);
        SetStars({3, 3, 3});
        OpenMap();
        // Uses EXPECT because ASSERT contains a plain return, which a lambda returning a float
        // cannot hold. The 0 for a missing object merely lets the test run on, already marked as
        // failed.
        auto centreX = [](GameObject* go) {
            EXPECT_NE(go, nullptr);
            return go ? go->GetComponent<RectTransform>()->screenRect().Center().x : 0.0f;
        };
        const float first = centreX(&LevelButton(1)->gameObject());
        const float second = centreX(&LevelButton(2)->gameObject());
        const float fifth = centreX(&LevelButton(5)->gameObject());
        // Comparing two booleans covers both languages: level 1 must be right of level 2 in
        // Persian and must not be in English.
        EXPECT_EQ(first > second, c.rightToLeft);
        // Level 5 opens the second row of four, so it must share level 1's horizontal position to
        // within one unit.
        EXPECT_NEAR(first, fifth, 1) << "the second row starts on the same side";

        LevelButton(4)->OnPlayButtonClick();
        ASSERT_TRUE(driver.StepUntil([] { return GameplayManager::IsInGameplay; }, 400));
        GameObject* canvas = nullptr;
        // Searches the scene's roots in turn and keeps the first GameplayHeader found. The
        // variable holds that header, not the canvas.
        for (auto& root : SceneManager::GetSceneByName("TarvashiGameplay")->roots()) {
            if (!canvas) canvas = FindIn(root.get(), "GameplayHeader");
        }
        ASSERT_NE(canvas, nullptr);
        // The value 540 divides left from right: a larger centre counts as the right side.
        EXPECT_EQ(centreX(FindIn(canvas, "LevelGroup")) > 540, c.rightToLeft);
        EXPECT_EQ(centreX(FindIn(canvas, "CustomersGroup")) > 540, c.rightToLeft);
        EXPECT_EQ(centreX(FindIn(canvas, "Timer")) < 540, c.rightToLeft);
        // Inside the income group too: the coin icon on the reading side of its bar, which
        // fills from that side.
        EXPECT_EQ(centreX(FindIn(canvas, "CoinIcon")) > centreX(FindIn(canvas, "IncomeBar")), c.rightToLeft);
        auto* incomeBar = FindIn(canvas, "IncomeBar");
        ASSERT_NE(incomeBar, nullptr);
        // Origin 1 fills the bar from the right and 0 from the left, matching the side of the coin
        // icon.
        EXPECT_EQ(incomeBar->GetComponent<Image>()->fillOrigin, c.rightToLeft ? 1 : 0);
    }
}

} // namespace
