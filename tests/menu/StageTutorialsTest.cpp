/*
 * Plays the tutorials of the kitchen page, the restaurant page and a stage for sale by tapping
 * screen points, so that a tap meets whatever the tutorial lets through at that place. Each test
 * clears one tutorial's seen flag before the menu loads, then follows the running step as an
 * "ID:index" text. Some steps go on with a tap anywhere, others accept just the control they point
 * at, and that control still does its normal work. The restaurant tests also show that the
 * tutorial holds back a running upgrade, makes its skip free and gives up when the purchase fails.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialPopup.h"
#include "gameplay/tutorial/TutorialStepData.h"
#include "menu/KitchenPopupManager.h"
#include "menu/RestaurantItem.h"
#include "menu/RestaurantItemsManager.h"
#include "menu/StagesManager.h"
#include "menu/UnlockStagePopup.h"
#include "shell/DialogPopup.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"
#include "state/PlayerPrefsManager.h"
#include "tests/menu/MenuTest.h"

using namespace std::chrono_literals;

namespace {

// A new player's tutorials of the stage pages and of the stages for sale, passed through
// the pages' own buttons.
class StageTutorialsTest : public MenuTest {
protected:
    // The fixture's player has the tutorials marked as seen, so a test opts in by deleting one
    // flag. Call it after StartPlayer and before LoadMenu.
    static void Unsee(const std::string& id) { PlayerPrefsManager::DeleteKey("IsSeenTutorial_" + id); }
    // Null covers two cases: no tutorial manager exists yet, or it exists and runs nothing.
    static Tutorial* Running() {
        return TutorialManager::Instance ? TutorialManager::Instance->CurrentTutorial() : nullptr;
    }
    // Joins the tutorial's ID and its zero-based step, such as "Restaurant:2", so a failed
    // comparison names both at once. "none" stands for no running tutorial.
    static std::string RunningStep() {
        Tutorial* tutorial = Running();
        return tutorial ? tutorial->ID + ":" + std::to_string(tutorial->currentStepIndex()) : "none";
    }
    // Gives a point for driver.Tap. Unlike a call to a button's handler, a tap there can be
    // stopped by the tutorial lying over the page.
    static engine::Vector2 CentreOf(engine::GameObject* go) {
        return go->GetComponent<engine::RectTransform>()->screenRect().Center();
    }
    static engine::Rect RectOf(engine::GameObject* go) { return go->GetComponent<engine::RectTransform>()->screenRect(); }
    // The comparisons are strict, so rectangles that share just an edge do not overlap: with a
    // from x 0 to 10 and b from x 10 to 20, 10 < 10 is false. The panel may therefore touch its
    // target.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // The step's panel is open with its own row of the table, beside what it points at.
    void ExpectPanelBeside(engine::GameObject* target, const std::string& key) {
        driver.Step(60);  // the panel's opening and its move
        TutorialPopup* panel = TutorialManager::Instance->_tutorialPopup.get();
        ASSERT_TRUE(panel->_popup->IsActive()) << key;
        EXPECT_EQ(panel->_textLocalize->TextProperties.Key, key);
        // A key without a row would be shown as the key itself, so a text that differs from the
        // key proves that the row was found.
        EXPECT_NE(panel->_textLocalize->Text(), key) << "the row is in the table";
        EXPECT_FALSE(Overlap(RectOf(&panel->_rectTransform->gameObject()), RectOf(target)))
            << key << ": the panel covers what it points at";
    }
    // The menu, the Tarvashi stage and its restaurant page, opened through their buttons;
    // the page's chairs.
    RestaurantItem* OpenTarvashiRestaurantPage() {
        // The player and the unseen flag have to be set before this call, because the tutorial
        // starts while the page opens.
        LoadMenu();
        OpenStage("Tarvashi");
        Click("KitchenPopup", "RestaurantTab");
        // Time for the list to finish scrolling to its start; positions read earlier would be out
        // of date when tapped.
        driver.StepSeconds(1.2f);
        for (auto& cell : RestaurantItemsManager::Instance->_restaurantItems) {
            if (cell->ItemName() == "Chairs") return cell.get();
        }
        return nullptr;
    }
    // Away from every control: a tap step's area takes it.
    void TapAside() {
        driver.Tap({60, 1880});
        driver.Step(2);
    }
};

// Walks through three steps: a tap aside, a tap on the cell itself, and a tap aside again. With 0
// coins the player could not buy anything even if a tap slipped through to the upgrade button.
TEST_F(StageTutorialsTest, TheKitchenPageShowsItsItemsLetsOneBeChosenAndPointsAtItsUpgrade) {
    StartPlayer(0, 0);
    Unsee("KitchenPopup");
    LoadMenu();
    OpenStage("Tarvashi");
    ASSERT_EQ(RunningStep(), "KitchenPopup:0");
    ExpectPanelBeside(Find("KitchenPopup", "ItemsView"), "tutorial_KitchenPopup_step_0");
    // The tap goes on and selects nothing: the first cell stays chosen.
    engine::GameObject* warmer = Find("Items", "FoodWarmer");
    TapAside();
    ASSERT_EQ(RunningStep(), "KitchenPopup:1");
    ExpectPanelBeside(warmer, "tutorial_KitchenPopup_step_1");
    const auto& finger = Running()->CurrentStep()->FingerAnimationPoints;
    EXPECT_EQ(finger.size(), 1u) << "a finger taps the cell";

    // Only the cell takes the tap: the restaurant tab beside it does nothing.
    driver.Tap(CentreOf(Find("KitchenPopup", "RestaurantTab")));
    driver.Step(2);
    EXPECT_EQ(RunningStep(), "KitchenPopup:1");
    // One tap does two things: the cell becomes selected and the tutorial moves on to step 2.
    driver.Tap(CentreOf(warmer));
    driver.Step(2);
    ASSERT_EQ(RunningStep(), "KitchenPopup:2");
    EXPECT_TRUE(Find("FoodWarmer", "Selected")->activeSelf()) << "the tap reached the cell";
    ExpectPanelBeside(Find("UpgradePrice", "UpgradeButton"), "tutorial_KitchenPopup_step_2");
    TapAside();
    EXPECT_EQ(Running(), nullptr);
    // The flag is what keeps the tutorial from starting again on the next visit.
    EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenTutorial_KitchenPopup"));
    EXPECT_EQ(Coin(), 0) << "nothing was bought";
}

// Takes the path on which the upgrade is waited out. Step 0 explains, step 1 demands the purchase,
// step 2 holds the timer, and step 3 lets it run to its end.
TEST_F(StageTutorialsTest, TheRestaurantsFirstUpgradeWaitsForTheTutorialThenRunsAndEndsIt) {
    StartPlayer(1000, 3);
    Unsee("Restaurant");
    LoadMenu();
    OpenStage("Tarvashi");
    Click("KitchenPopup", "RestaurantTab");
    driver.Step(3);
    ASSERT_EQ(RunningStep(), "Restaurant:0");
    RestaurantItem* chairs = nullptr;
    for (auto& cell : RestaurantItemsManager::Instance->_restaurantItems) {
        if (cell->ItemName() == "Chairs") chairs = cell.get();
    }
    ASSERT_NE(chairs, nullptr);
    // The scroll must be over before the cell's rectangle is compared with the panel's.
    driver.StepSeconds(1.2f);  // the list's scroll to its start
    ExpectPanelBeside(Find("Chairs", "UpgradeUIButton"), "tutorial_Restaurant_step_0");
    TapAside();
    ASSERT_EQ(RunningStep(), "Restaurant:1");
    ExpectPanelBeside(chairs->_upgradeButton.get(), "tutorial_Restaurant_step_1");

    // The buy goes through the hole in the tutorial.
    driver.Tap(CentreOf(chairs->_upgradeButton.get()));
    driver.Step(2);
    ASSERT_EQ(RunningStep(), "Restaurant:2");
    EXPECT_EQ(Coin(), 800);
    EXPECT_TRUE(chairs->IsUpgrading());
    ExpectPanelBeside(chairs->_skipButton.get(), "tutorial_Restaurant_step_2");
    EXPECT_EQ(chairs->_skipGemText->text, "0") << "free while the tutorial runs";

    // Its end time passes while the step does not let the upgrade advance: it waits.
    engine::Clock::Advance(5min + 1s);
    driver.StepSeconds(2);
    EXPECT_TRUE(chairs->IsUpgrading());
    EXPECT_EQ(chairs->currentLevel(), 0);
    EXPECT_EQ(RunningStep(), "Restaurant:2");

    // The next step lets it run: the timer ends, reports it, and the tutorial is done.
    TapAside();
    ASSERT_TRUE(driver.StepUntil([chairs] { return !chairs->IsUpgrading(); }, 120));
    EXPECT_EQ(chairs->currentLevel(), 1);
    driver.Step(2);
    EXPECT_EQ(Running(), nullptr);
    EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenTutorial_Restaurant"));
    // No gems were spent, because the upgrade ended by time.
    EXPECT_EQ(Gem(), 3);
}

// Follows the same steps but never moves the clock, so the upgrade still has most of its 5 minutes
// left at step 3 and can end there through the skip button.
TEST_F(StageTutorialsTest, TheRestaurantsUpgradeSkippedDuringTheTutorialIsFree) {
    StartPlayer(1000, 3);
    Unsee("Restaurant");
    RestaurantItem* chairs = OpenTarvashiRestaurantPage();
    ASSERT_NE(chairs, nullptr);
    TapAside();
    // The frames let each step's panel settle before the next tap.
    driver.Step(60);
    driver.Tap(CentreOf(chairs->_upgradeButton.get()));
    driver.Step(60);
    TapAside();
    ASSERT_EQ(RunningStep(), "Restaurant:3");
    ExpectPanelBeside(chairs->_skipButton.get(), "tutorial_Restaurant_step_3");
    // Only the skip button takes a tap.
    driver.Tap(CentreOf(&chairs->_upgradeTimer->gameObject()));
    driver.Step(2);
    EXPECT_EQ(RunningStep(), "Restaurant:3");
    driver.Tap(CentreOf(chairs->_skipButton.get()));
    driver.Step(3);
    EXPECT_EQ(Running(), nullptr);
    EXPECT_FALSE(chairs->IsUpgrading());
    EXPECT_EQ(chairs->currentLevel(), 1);
    // Outside the tutorial a skip with 5 minutes left costs 2 gems, which would leave 1 of the 3.
    EXPECT_EQ(Gem(), 3) << "the skip was free";
    EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenTutorial_Restaurant"));
}

// 30 coins cannot pay the 200 that the first level of the chairs costs. The later steps explain a
// running upgrade, so the tutorial has to end rather than wait for one.
TEST_F(StageTutorialsTest, APlayerShortOfCoinsGetsThePricesDialogAndThePageBackFree) {
    StartPlayer(30, 0);
    Unsee("Restaurant");
    RestaurantItem* chairs = OpenTarvashiRestaurantPage();
    ASSERT_NE(chairs, nullptr);
    TapAside();
    driver.Step(60);
    ASSERT_EQ(RunningStep(), "Restaurant:1");
    driver.Tap(CentreOf(chairs->_upgradeButton.get()));
    driver.Step(5);
    EXPECT_TRUE(DialogPopup::Instance && DialogPopup::Instance->IsActive()) << "the price's dialog";
    EXPECT_FALSE(chairs->IsUpgrading());
    EXPECT_EQ(Running(), nullptr) << "no upgrade runs for the rest to show";
    // With this object active the page would stay blocked behind a tutorial that no longer runs.
    EXPECT_FALSE(TutorialManager::Instance->_bgCollider->activeSelf());
    EXPECT_EQ(Coin(), 30);
}

// Level 3 is the level at which Kababi goes on sale. Having no coins does not matter, since the
// tutorial leads to the price and does not ask for a purchase.
TEST_F(StageTutorialsTest, AStageForSaleLeadsToItsBuyButtonAndPrice) {
    StartPlayer(0, 0, 3);
    Unsee("UnlockKababi");
    LoadMenu();
    driver.Step(2);
    ASSERT_EQ(RunningStep(), "UnlockKababi:0");
    engine::GameObject* buy = Find("KababiCard", "BuyButton");
    ExpectPanelBeside(buy, "tutorial_UnlockKababi_step_0");
    // Elsewhere the card's play button of Tarvashi takes nothing.
    driver.Tap(CentreOf(Find("TarvashiCard", "PlayButton")));
    driver.Step(2);
    EXPECT_EQ(RunningStep(), "UnlockKababi:0");
    driver.Tap(CentreOf(buy));
    driver.Step(2);
    ASSERT_EQ(RunningStep(), "UnlockKababi:1");
    EXPECT_TRUE(StagesManager::Instance->_unlockStagePopup->_popup->IsActive());
    // The flag is stored while step 1 is still open, so the tutorial already counts as seen before
    // its last tap.
    EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenTutorial_UnlockKababi"));
    ExpectPanelBeside(Find("UnlockStagePopup", "BuyButton"), "tutorial_UnlockKababi_step_1");
    TapAside();
    EXPECT_EQ(Running(), nullptr);
    EXPECT_TRUE(StagesManager::Instance->_unlockStagePopup->_popup->IsActive()) << "the popup stays for the player";
}

// Each row breaks one condition: at level 2 the stage is not for sale although the tutorial is
// unseen, and at level 3 it is for sale but was seen.
TEST_F(StageTutorialsTest, AStageForSaleSeenBeforeOrNotForSaleShowsNothing) {
    const struct {
        int level;
        bool seen;
    } players[] = {{2, false}, {3, true}};
    for (const auto& player : players) {
        SCOPED_TRACE(testing::Message() << "level " << player.level << " seen " << player.seen);
        // gtest calls SetUp once before the test and TearDown once after it. Ending the current
        // fixture and starting a new one in each round keeps these calls paired and gives each row
        // a fresh menu.
        TearDown();
        SetUp();
        StartPlayer(0, 0, player.level);
        if (!player.seen) Unsee("UnlockKababi");
        LoadMenu();
        // The same two frames after which the sale tutorial is already running in the test above,
        // so "none" here is not just a check made too early.
        driver.Step(2);
        EXPECT_EQ(RunningStep(), "none");
    }
}

} // namespace
