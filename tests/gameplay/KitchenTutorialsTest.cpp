/*
 * Plays the first level of each stage as a new player and follows its tutorials through real taps
 * and drags. The fixture installs a stage with no level won, clears the seen marks of the
 * tutorials under test and loads the scenes. The tests then compare the running step, written as
 * "id:index", after each input. Positions are taken in world space and turned into screen points
 * by the main camera, so the input goes the way a finger's would. The order of the calls matters:
 * seen marks are cleared before the level opens, and a few frames are stepped after each tap
 * before the result is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Models/EnumNames.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "gameplay/customers/CustomerSpotOrdersManager.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/tutorial/Tutorial.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialPopup.h"
#include "gameplay/tutorial/TutorialStepData.h"
#include "shell/LocalizationManager.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"
#include "state/GameplayProgressManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/gameplay/StationLevelTest.h"

using namespace engine;
using namespace Pelmora::Models;

namespace {

// Holds what one stage needs for the run: the items to install, the base foods its orders can
// start from and the level file. The first order base also names the tutorial that is followed, as
// in Kababi with "Rice", which gives "Kababi_Order_Rice".
struct StageTutorials {
    Stage stage;
    std::vector<std::string> items;
    std::vector<std::string> orderBases;
    std::string firstLevel;
};
// Tarvashi must stay first, because SetUp takes entry 0 and two of the tests name Tarvashi objects
// directly.
const StageTutorials Stages[] = {
    {Stage::Tarvashi,
     {"Tarvash", "Fries", "HotDog", "Burger", "Bread", "Lettuce", "Tomato", "Pickles", "Ketchup", "WhiteSauce", "Drink",
      "DeepFryer", "FryingPan", "FoodWarmer"},
     {"Bread", "Fries"},
     "tarvashi_1"},
    {Stage::Kababi,
     {"KababKoobideh", "JujehKabab", "KababBarg", "Tomato", "Orange", "Herbs", "Bread", "Rice", "Ash", "Doogh", "Brazier",
      "Furnace", "AshPot", "RicePot"},
     {"Rice", "Bread", "Ash"},
     "kababi_1"},
    {Stage::Pastry,
     {"CakeMold", "CupcakeMold", "CakeBase", "Cherry", "Kiwi", "Strawberry", "VanillaWhippedCream",
      "ChocolateWhippedCream", "Tea", "Oven"},
     {"CakeMold", "CupcakeMold"},
     "pastry_1"},
    {Stage::Pizza,
     {"BreadRound", "BreadSquare", "Cheese", "Sauce", "Pepperoni", "Mushroom", "BellPepper", "Olive", "Soda",
      "MushroomFryer", "PizzaOven"},
     {"BreadRound", "BreadSquare"},
     "pizza_1"},
};

// A new player's first Tarvashi level, the packaged one: one customer who wants a tarvash
// sandwich with lettuce, tomato and ketchup.
class KitchenTutorialsTest : public kitchentest::StationLevelTest {
protected:
    void SetUp() override {
        StationLevelTest::SetUp();
        SetUpNewPlayer(Stages[0]);
    }
    // SetUpStage installs the stage first; the progress built below then replaces the one in the
    // manager, so the level starts from an empty star list.
    void SetUpNewPlayer(const StageTutorials& stage) {
        SetUpStage(stage.stage, {}, stage.items, stage.orderBases);
        // No level won yet.
        GameplayProgress progress;
        UnlockedStageData data;
        data.Stage = stage.stage;
        data.RefillableFoodRemainedCount = 6;
        data.StageItems = std::vector<StageItem>{};
        data.LevelsStars = std::vector<int32_t>{};
        data.TasksData = std::vector<TaskData>{};
        progress.UnlockedStagesData = std::vector<UnlockedStageData>{data};
        progress.AchievementsData = std::vector<AchievementData>{};
        GameplayProgressManager::Initialize(progress);
    }
    // The presence of the key is what marks a tutorial as seen, so it is deleted rather than set
    // to a value. The tests later look for the same key to prove that the tutorial was completed.
    static void Unsee(const std::string& id) { PlayerPrefsManager::DeleteKey("IsSeenTutorial_" + id); }
    // Loads the menu alone and then lays the stage and its gameplay scene over it, for instance
    // "Tarvashi" and "TarvashiGameplay". The level number and file are static inputs of the scene
    // initializer, so they are set before the gameplay scene loads. That scene is made active
    // last, once it exists.
    void OpenFirstLevel(const std::string& stage = "Tarvashi", const std::string& file = "tarvashi_1") {
        SceneManager::LoadSceneNow("MainMenu");
        SceneManager::LoadSceneNow(stage, LoadSceneMode::Additive);
        GameplaySceneInitializer::LevelNumber = 1;
        GameplaySceneInitializer::LevelFileName = file;
        SceneManager::LoadSceneNow(stage + "Gameplay", LoadSceneMode::Additive);
        SceneManager::SetActiveScene(SceneManager::GetSceneByName(stage + "Gameplay"));
    }
    // Gives null both when there is no manager and when no tutorial is running, and RunningStep
    // turns either case into "none".
    static Tutorial* Running() {
        return TutorialManager::Instance ? TutorialManager::Instance->CurrentTutorial() : nullptr;
    }
    static std::string RunningStep() {
        Tutorial* tutorial = Running();
        return tutorial ? tutorial->ID + ":" + std::to_string(tutorial->currentStepIndex()) : "none";
    }
    // Returns as soon as the step is reached, so the frame count is a limit and not a fixed wait.
    // Waits for cooking pass a larger one.
    bool WaitForStep(const std::string& step, int frames = 600) {
        return driver.StepUntil([step] { return RunningStep() == step; }, frames);
    }
    static Vector2 Screen(Vector3 world) { return Camera::MainView().WorldToScreenPoint(world); }
    // The screen rectangle of a world object `size` units large.
    static Rect ScreenRect(Vector3 world, Vector2 size) {
        // The point is the centre, so half the size is taken off on both axes. At 100 pixels per
        // unit, a size of 1.1 by 0.9 gives a rectangle 110 by 90 whose corner lies 55 and 45
        // pixels from the centre.
        const Vector2 c = Screen(world);
        const float unit = Camera::MainView().pixelsPerUnit();
        return {c.x - size.x * unit / 2, c.y - size.y * unit / 2, size.x * unit, size.y * unit};
    }
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0
    // to 10 and one starting at 10 give 10 < 10, which is false.
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // The step's panel is open with its own row of the table and does not cover `item`.
    void ExpectPanelBeside(Rect item, const std::string& key) {
        // Gives the panel time to open and settle, since its rectangle is measured below.
        driver.Step(60);
        TutorialPopup* panel = TutorialManager::Instance->_tutorialPopup.get();
        // A fatal failure here leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(panel->_popup->IsActive()) << key;
        EXPECT_EQ(panel->_textLocalize->TextProperties.Key, key);
        // A text equal to its key counts as a missing row, so this comparison catches a key that
        // has no translation.
        EXPECT_NE(panel->_textLocalize->Text(), key) << "the row is in the table";
        EXPECT_FALSE(Overlap(panel->_rectTransform->screenRect(), item)) << key << ": the panel covers its item";
        int arrows = 0;
        // Empty arrow slots count as hidden, and exactly one arrow may be showing.
        for (auto& arrow : panel->_arrowObjects) arrows += arrow && arrow->activeSelf() ? 1 : 0;
        EXPECT_EQ(arrows, 1) << key << ": an arrow points at the item";
    }
    // A spot counts as waiting once its order bubble is visible, which needs the bubble and all
    // its parents to be active. The first such spot is returned, or null while nobody has ordered.
    CustomerSpot* WaitingSpot() const {
        for (auto& spot : GameplayManager::Instance->_customerSpotsManager->customerSpots()) {
            if (spot->ordersManager()->gameObject().activeInHierarchy()) return spot.get();
        }
        return nullptr;
    }
};

// Covers the order of introductions: food, equipment, then the customer's order. Four seen marks
// are cleared, but only three tutorials are awaited, because the customer's order is based on
// bread.
TEST_F(KitchenTutorialsTest, NewItemsAreIntroducedAtTheirItemsOneByOneBeforeTheCustomersComeAndTheFirstOrderIsShown) {
    Unsee("Tarvashi_Bread");
    Unsee("Tarvashi_DeepFryer");
    Unsee("Tarvashi_Order_Bread");
    Unsee("Tarvashi_Order_Fries");
    OpenFirstLevel();
    // Foods before equipment.
    ASSERT_TRUE(WaitForStep("Tarvashi_Bread:0"));
    ExpectPanelBeside(ScreenRect(At("BreadButton"), {1.1f, 0.9f}), "tutorial_Tarvashi_Bread_step_0");
    EXPECT_FALSE(GameplayManager::IsInGameplay);
    // Three seconds of play make the missing customer meaningful; checking at once would prove
    // little.
    driver.StepSeconds(3);
    EXPECT_EQ(WaitingSpot(), nullptr) << "no customer comes while an item is introduced";

    // The tap that closes it, on the bread itself, puts no bread on a plate.
    driver.Tap(Screen(At("BreadButton")));
    // The tap lands on a working bread button, so an inactive sandwich shows that the tutorial
    // took the tap and did not pass it on to the station.
    driver.Step(2);
    EXPECT_FALSE(Station("Sandwich0")->activeSelf());
    ASSERT_EQ(RunningStep(), "Tarvashi_DeepFryer:0");
    ExpectPanelBeside(ScreenRect(At("DeepFryers"), {1.2f, 1.0f}), "tutorial_Tarvashi_DeepFryer_step_0");
    driver.Tap({540, 960});
    driver.Step(2);
    EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenTutorial_Tarvashi_Bread"));
    EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenTutorial_Tarvashi_DeepFryer"));

    // Then the customer, whose order starts its tutorial; nothing between takes a tap.
    EXPECT_TRUE(TutorialManager::Instance->_bgCollider->activeSelf());
    ASSERT_TRUE(WaitForStep("Tarvashi_Order_Bread:0"));
    EXPECT_TRUE(GameplayManager::IsInGameplay);
    ASSERT_NE(WaitingSpot(), nullptr);
}

// The step index tells the whole story: 0 shows the order, 1 fries the tarvash, 2 lays the bread,
// 3 to 5 add the toppings, 6 waits for the fryer, 7 moves the tarvash to the sandwich and 8 serves
// it. Each assertion on the index guards the input after it, which would otherwise act on the
// wrong step.
TEST_F(KitchenTutorialsTest, TheFirstOrderIsMadeAndServedStepByStep) {
    Unsee("Tarvashi_Order_Bread");
    OpenFirstLevel();
    ASSERT_TRUE(WaitForStep("Tarvashi_Order_Bread:0"));
    CustomerSpot* spot = WaitingSpot();
    ASSERT_NE(spot, nullptr);
    // The position is stored now because the same point is the drop target when the sandwich is
    // served at the end.
    const Vector3 bubble = spot->ordersManager()->transform().position();
    ExpectPanelBeside(ScreenRect(bubble, {1.6f, 1.2f}), "tutorial_Tarvashi_Order_Bread_step_0");
    driver.Tap({540, 300});
    driver.Step(2);

    // A tap on the tarvash puts it in the fryer; elsewhere a tap does nothing.
    ASSERT_EQ(RunningStep(), "Tarvashi_Order_Bread:1");
    ExpectPanelBeside(ScreenRect(At("TarvashButton"), {1.1f, 0.9f}), "tutorial_Tarvashi_Order_Bread_StartTarvash");
    // One finger point means a tap and two mean a drag, the reading the last test depends on.
    EXPECT_EQ(Running()->CurrentStep()->FingerAnimationPoints.size(), 1u);
    // Bread is the right tap only at step 2, so here it must neither advance the tutorial nor
    // start a sandwich.
    driver.Tap(Screen(At("BreadButton")));
    driver.Step(2);
    EXPECT_EQ(RunningStep(), "Tarvashi_Order_Bread:1");
    EXPECT_FALSE(Station("Sandwich0")->activeSelf());
    driver.Tap(Screen(At("TarvashButton")));
    driver.Step(2);
    ASSERT_EQ(RunningStep(), "Tarvashi_Order_Bread:2");
    GameObject* fried = Station("DeepFryer0")->FindChild("Tarvash");
    ASSERT_TRUE(fried && fried->activeSelf()) << "the tarvash is in the first fryer";

    driver.Tap(Screen(At("BreadButton")));
    driver.Step(2);
    ASSERT_EQ(RunningStep(), "Tarvashi_Order_Bread:3");
    ASSERT_TRUE(Station("Sandwich0")->activeSelf());

    // The toppings: each a drag the finger shows, the screen free for it.
    int step = 3;
    for (const char* topping : {"Lettuce", "Tomato", "Ketchup"}) {
        SCOPED_TRACE(topping);
        // The background collider has to be off here, or it would catch the drag before the
        // topping's store could.
        EXPECT_FALSE(TutorialManager::Instance->_bgCollider->activeSelf());
        driver.Step(60);
        EXPECT_EQ(Running()->CurrentStep()->FingerAnimationPoints.size(), 2u) << "the finger drags";
        Drag(At(std::string(topping) + "Store"), At("Sandwich0"));
        ASSERT_EQ(RunningStep(), "Tarvashi_Order_Bread:" + std::to_string(++step));
    }
    // The fryer has waited all along; now it may finish, and only it moves the step on.
    EXPECT_TRUE(TutorialManager::Instance->IsCookingApplianceAdvanceEnabled());
    EXPECT_FALSE(TutorialManager::Instance->IsFoodBurnEnabled());
    ExpectPanelBeside(ScreenRect(fried->transform().position(), {1.2f, 1.0f}), "tutorial_Tarvashi_Order_Bread_WaitTarvash");
    // A ready event from another appliance is sent by hand and must be ignored, so the index stays
    // at 6 until the fryer itself reports.
    TutorialManager::Instance->OnGameEventToAdvanceOccur(GameEventToAdvanceTutorial::CookableReady, "FryingPan");
    EXPECT_EQ(RunningStep(), "Tarvashi_Order_Bread:6");
    ASSERT_TRUE(WaitForStep("Tarvashi_Order_Bread:7", 1200));
    Drag(fried->transform().position(), At("Sandwich0"));
    ASSERT_EQ(RunningStep(), "Tarvashi_Order_Bread:8");
    EXPECT_EQ(Carried("Sandwich0").Foods.size(), 5u) << "bread, tarvash, lettuce, tomato and ketchup";
    Drag(At("Sandwich0"), bubble);
    EXPECT_EQ(RunningStep(), "none");
    EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenTutorial_Tarvashi_Order_Bread"));
    // CollectMoney takes an index, so the spot found earlier is looked up by its pointer.
    int index = 0;
    while (Spot(index) != spot) ++index;
    EXPECT_GT(CollectMoney(index), 0) << "served and paid";
}

// Each stage's first order, made by doing what the tutorial shows: a tap aside on a tap
// step, a tap where the finger taps, a drag where the finger drags, and nothing while it
// waits; the customer is served and pays.
TEST_F(KitchenTutorialsTest, EveryStagesFirstOrderIsMadeByFollowingTheFinger) {
    // A fatal assertion in this body ends the whole test, so the stages after a failing one are
    // not played.
    for (const auto& stage : Stages) {
        const std::string name = Pelmora::Models::EnumName(stage.stage);
        SCOPED_TRACE(name);
        // The framework runs the fixture's set-up once per test, so each stage tears down and sets
        // up again by hand. The first pass discards the framework's own set-up, and the last stage
        // is left for the framework to tear down. SetUp installs Tarvashi, which the next call
        // replaces with the stage of this pass.
        TearDown();
        SetUp();
        SetUpNewPlayer(stage);
        const std::string id = name + "_Order_" + stage.orderBases[0];
        Unsee(id);
        OpenFirstLevel(name, stage.firstLevel);
        ASSERT_TRUE(WaitForStep(id + ":0"));
        CustomerSpot* spot = WaitingSpot();
        ASSERT_NE(spot, nullptr);
        Tutorial* tutorial = Running();
        // The tutorial and its step count are taken before playing, because no tutorial is running
        // once the last step is done.
        const int steps = static_cast<int>(tutorial->_steps.size());
        EXPECT_GT(steps, 5) << "the first order is walked through";
        // Every tutorial of the level speaks both languages.
        LocalizationManager::InitializeCSVLoader();
        for (auto& each : TutorialManager::Instance->_tutorials) {
            for (auto& step : each->_steps) {
                for (int language : {0, 1}) {
                    const std::string text = LocalizationManager::GetLocalizedValue(step->TextKey, language, {});
                    // Both an empty text and the key itself count as a missing translation.
                    EXPECT_FALSE(text.empty() || text == step->TextKey) << step->TextKey << " in language " << language;
                }
            }
        }
        for (int index = 0; index < steps; ++index) {
            SCOPED_TRACE(testing::Message() << "step " << index);
            // Checking the index at the top of each pass proves that the previous input advanced
            // the tutorial by exactly one step, neither none nor two.
            ASSERT_EQ(RunningStep(), id + ":" + std::to_string(index));
            driver.Step(60);  // the panel placed, the finger going
            TutorialStepData* step = tutorial->CurrentStep();
            const auto& finger = step->FingerAnimationPoints;
            // A cooking step takes no input: the loop waits for the next index and skips the tap
            // below. Such a step therefore cannot be the last one, as no following index would
            // ever appear.
            if (step->GameEventToAdvance == GameEventToAdvanceTutorial::CookableReady) {
                EXPECT_TRUE(finger.empty());
                ASSERT_TRUE(WaitForStep(id + ":" + std::to_string(index + 1), 1500)) << "it cooks";
                continue;
            }
            // A step without a finger waits for no game event, so a tap away from the items is
            // enough to close it.
            if (finger.empty()) {
                EXPECT_EQ(step->GameEventToAdvance, GameEventToAdvanceTutorial::None);
                driver.Tap({540, 1900});
            } else if (finger.size() == 1) {
                driver.Tap(Screen(finger[0]));
            } else {
                Drag(finger[0], finger[1]);
            }
            driver.Step(2);
        }
        EXPECT_EQ(RunningStep(), "none");
        EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenTutorial_" + id));
        int index = 0;
        while (Spot(index) != spot) ++index;
        EXPECT_GT(CollectMoney(index), 0) << "served and paid";
    }
}

} // namespace
