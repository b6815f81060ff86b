/*
 * Gives the festival run tests a small fixed festival, a fixture that resets the shared game
 * state, and helpers that play a run as a player would. SetUp fills the static managers and
 * registers the scenes; OpenRun then hands over the festival and loads its scene, and the other
 * helpers need that run to be open. They step the driver until the game reaches the wanted state,
 * then call the same handlers that drops and clicks use. The numbers in the festival are tied to
 * the tests' expectations, so changing one here shifts the totals checked there.
 */
#include "tests/festival/RunTestSupport.h"

#include "tests/support/game/CustomerOrders.h"

#include "Models/GameplayProgress.h"
#include "engine/EventSystem.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "festival/FoodFestivalManager.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentPopup.h"
#include "gameplay/customers/CustomerMoney.h"
#include "gameplay/customers/CustomerSpotOrdersManager.h"
#include "gameplay/kitchen/FoodSet.h"
#include "scenes/KababiFoodFestivalScene.h"
#include "scenes/PastryFoodFestivalScene.h"
#include "scenes/PizzaFoodFestivalScene.h"
#include "scenes/ShellObjects.h"
#include "scenes/TarvashiFoodFestivalScene.h"
#include "shell/ParticleMovement.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GameplayStaticData.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"

using namespace engine;
using namespace Pelmora::Models;

namespace runtest {

namespace {

// Builds one difficulty step. Each inner list of combinations holds tier numbers from OrderTiers,
// and two served customers complete a step, so serving two at level 0 leads to level 1.
FoodFestivalDifficultyLevel Level(int32_t number, std::vector<std::vector<int32_t>> combinations) {
    FoodFestivalDifficultyLevel level;
    level.Level = number;
    level.OrderTierCombinations = std::move(combinations);
    level.RequiredCustomersToBeServedToLevelUp = 2;
    level.CustomerTime = 30;
    level.CustomerServedBonusTimes = std::vector<float>{2, 4, 7};
    // Added on top of the serving bonus when the customer tips: RunLoopTest counts 7 s for a
    // customer without a tip and 7 + 3 = 10 s for one with it.
    level.CustomerServedBonusTipTime = 3;
    // The first level's tip window is short enough to be missed on purpose.
    level.TipMaxSeconds = number == 0 ? 10.0f : 30.0f;
    level.OrderCompletionCustomerTimeIncrease = 0;
    level.CustomerStepDuration = 0.3f;
    level.DelayVsCustomerChance = 0;
    level.DelayCustomerTimeInterval = std::vector<int32_t>{1, 2};
    return level;
}

FoodFestivalMilestone Milestone(int32_t required) {
    FoodFestivalMilestone milestone;
    milestone.RequiredCustomers = required;
    milestone.ImageUrl = "";
    milestone.RewardsCount = 2;
    milestone.Rewards =
        std::vector<FoodFestivalMilestoneReward>{{FoodFestivalMilestoneRewardType::Coin, 1.0f, 10, 20}};
    return milestone;
}

} // namespace

// Returns a new value at each call, so a test can change the countdown, offers or levels of its
// copy without touching another test's festival.
FoodFestival TarvashiFestival() {
    FoodFestival festival;
    festival.ID = 7;
    festival.EndDateTimeString = "2030,1,1,0,0,0";
    festival.Stage = Stage::Tarvashi;
    FoodFestivalConfig config;
    config.GameplayInitialTime = 60;
    config.AllDishesCompletionReward = GeneralResources{50, 2};
    config.RawMaterials =
        std::vector<FoodFestivalRawMaterial>{{1, "Saffron", "", FoodFestivalRawMaterialRarity::Common, 10},
                                             {2, "Pistachio", "", FoodFestivalRawMaterialRarity::Rare, 10},
                                             {3, "Rosewater", "", FoodFestivalRawMaterialRarity::Epic, 10}};
    FoodFestivalDish first;
    first.Id = 1;
    first.Name = "Sholeh Zard";
    first.ImageUrl = "";
    first.RequiredRawMaterials = std::vector<FoodFestivalRawMaterialCount>{{1, 2}};
    first.Rewards = GeneralResources{10, 0};
    // Starts as a copy, so the image and the 10 coin reward carry over; just the id, name and
    // materials are replaced below.
    FoodFestivalDish second = first;
    second.Id = 2;
    second.Name = "Faloodeh";
    // SetUp marks dish 1 as made, which leaves these materials, two of id 2 and one of id 3, as
    // the rewards RunLoopTest expects.
    second.RequiredRawMaterials = std::vector<FoodFestivalRawMaterialCount>{{2, 2}, {3, 1}};
    config.Dishes = std::vector<FoodFestivalDish>{first, second};
    std::vector<FoodFestivalItemInitialLevel> levels;
    for (const char* item : {"DeepFryer", "FoodWarmer", "FryingPan", "Bread", "Tarvash", "Ketchup", "Lettuce",
                             "Tomato", "Fries", "HotDog", "Pickles", "Drink", "WhiteSauce", "Burger"}) {
        levels.push_back({std::string(item), 0});
    }
    config.ItemsInitialLevels = levels;
    config.OrderTiers = std::vector<FoodFestivalOrderTier>{
        {1, std::vector<std::vector<std::string>>{{"Fries"}, {"Bread", "HotDog", "Ketchup"}}},
        {2, std::vector<std::vector<std::string>>{{"Bread", "Tarvash", "Lettuce", "Tomato", "Ketchup"}}}};
    config.DifficultyLevels =
        std::vector<FoodFestivalDifficultyLevel>{Level(0, {{1}}), Level(1, {{1, 2}}), Level(2, {{2, 2}})};
    // With two customers a step, the milestones at 2, 4 and 6 fall together with the completed
    // steps. Six served reaches the last one, after which RunLoopTest expects no extra time to be
    // offered.
    config.Milestones = std::vector<FoodFestivalMilestone>{Milestone(2), Milestone(4), Milestone(6)};
    // The order matters, since offers are taken by index: 100 coins first, then 5 gems, which
    // repeats. SetUp's wallet of 100 coins and 5 gems pays for each exactly once.
    config.AdditionalTimeAfterLossOffers = std::vector<FoodFestivalAdditionalTimeAfterLossOffer>{
        {30, GeneralResources{100, 0}}, {30, GeneralResources{0, 5}}};
    config.Dialogues = std::vector<std::vector<FoodFestivalDialogue>>{};
    festival.FoodFestivalConfig = config;
    return festival;
}

// The managers keep their state in statics, so it is set again for each test; otherwise a wallet,
// inventory or made dish would leak from one test into the next.
void RunTest::SetUp() {
    EngineTest::SetUp();
    // A fixed step makes timings repeatable: one second of play is 20 steps.
    driver.SetFixedDelta(0.05f);
    EventSystem::Install();
    Time::SetTimeScale(1);
    GameplayConfigsManager::Initialize();
    GeneralResourcesManager::Initialize(100, 5);
    LevelUpManager::Initialize(1, 0);
    GameplayActionsManager::Initialize();

    GameplayProgress progress;
    UnlockedStageData tarvashi;
    tarvashi.Stage = Stage::Tarvashi;
    tarvashi.StageItems = std::vector<StageItem>{};
    tarvashi.LevelsStars = std::vector<int32_t>{3};
    tarvashi.TasksData = std::vector<TaskData>{};
    progress.UnlockedStagesData = std::vector<UnlockedStageData>{tarvashi};
    progress.AchievementsData = std::vector<AchievementData>{};
    GameplayProgressManager::Initialize(progress);

    FoodFestivalManager::IsEventActive = true;
    FoodFestivalManager::MadeDishesIds = {1};
    // Starts with no materials held, so whatever a test finds in the inventory came from its own
    // run.
    FoodFestivalManager::RawMaterialsRemainingCount.clear();

    SceneManager::RegisterScene("MainMenu", [](Scene& scene) { AddShellObjects(scene); });
    // These names must match what OpenRun builds from the stage's name plus "FoodFestival".
    SceneManager::RegisterScene("TarvashiFoodFestival", BuildTarvashiFoodFestivalScene);
    SceneManager::RegisterScene("KababiFoodFestival", BuildKababiFoodFestivalScene);
    SceneManager::RegisterScene("PastryFoodFestival", BuildPastryFoodFestivalScene);
    SceneManager::RegisterScene("PizzaFoodFestival", BuildPizzaFoodFestivalScene);
}

void RunTest::TearDown() {
    // A test may end with an offer or question still holding the time scale at 0, so it is put
    // back before the engine is torn down.
    Time::SetTimeScale(1);
    EngineTest::TearDown();
}

// Opens the run over the menu and returns once its shift has begun. A failed ASSERT leaves just
// this helper, not the calling test.
void RunTest::OpenRun(FoodFestival festival) {
    // Built before the festival is moved from on the next line.
    const std::string scene = EnumName(festival.Stage) + "FoodFestival";
    // Must be held before the scene loads: a run scene that finds no festival goes back to the
    // menu.
    FoodFestivalManager::FoodFestivalData = std::move(festival);
    SceneManager::LoadSceneNow("MainMenu");
    driver.Step();
    SceneManager::LoadSceneAsync(scene, LoadSceneMode::Additive);
    ASSERT_TRUE(driver.StepUntil([] { return FoodFestivalGameplayManager::IsInGameplay; }, 400));
}

FoodFestivalGameplayHeaderManager* RunTest::Header() const {
    return Manager()->_headerManager.get();
}
CustomerSpotsManager* RunTest::Spots() const {
    return Manager()->_customerSpotsManager.get();
}

// Steps the game until some spot waits for its orders and returns the first such spot in list
// order, which need not be the one waiting longest. On running out of steps it records a failure
// and returns null.
CustomerSpot* RunTest::NextWaitingCustomer() {
    CustomerSpot* waiting = nullptr;
    EXPECT_TRUE(driver.StepUntil(
        [&] {
            for (auto& spot : Spots()->customerSpots()) {
                if (spot->IsWaitingForOrders()) {
                    waiting = spot.get();
                    return true;
                }
            }
            return false;
        },
        400));
    return waiting;
}

// Serves the whole order, collects the money and returns whether there was a tip. False also comes
// back when no customer came, but then with a recorded failure.
bool RunTest::ServeNextCustomer(float waitSeconds) {
    CustomerSpot* waiting = NextWaitingCustomer();
    if (!waiting) {
        ADD_FAILURE() << "no customer came";
        return false;
    }
    // Measured on the customer's own clock, so time already waited counts. 0 serves at once; 10.5
    // overshoots the 10 s tip window of level 0.
    EXPECT_TRUE(driver.StepUntil([&] { return waiting->elapsedSeconds() >= waitSeconds; }, 2000));
    auto* bubble = waiting->ordersManager();
    // A separate list, so the loop does not depend on the bubble's own one while drops change it.
    const std::vector<FoodSet> orders = testsupport::CustomerOrders(*bubble);
    for (auto& order : orders) {
        EXPECT_TRUE(bubble->CanFoodSetBeDroppedHere(order));
        bubble->OnDrop(order);
    }
    CustomerMoney* money = waiting->customerMoney();
    EXPECT_TRUE(money->IsShown());
    // Read before the click that collects the money.
    const bool tipped = money->_tip && money->_tip->activeSelf();
    money->OnMoneyClick();
    return tipped;
}

void RunTest::ServeFirstOrderAndSendAway() {
    CustomerSpot* waiting = NextWaitingCustomer();
    ASSERT_NE(waiting, nullptr);
    auto* bubble = waiting->ordersManager();
    // Two orders at least, so one is still open when the customer is sent away.
    ASSERT_GE(bubble->droppableFoodSets().size(), 2u);
    // Copied, since the drop may change the list it is taken from.
    const FoodSet order = bubble->droppableFoodSets()[0].FoodSet;
    bubble->OnDrop(order);
    waiting->ReleaseCustomer();
    ASSERT_TRUE(waiting->customerMoney()->IsShown());
    waiting->customerMoney()->OnMoneyClick();
}

// Returns false when nothing is offered, so callers can count offers. It does not check that time
// runs again afterwards, because an open time-over question can still hold the run.
bool RunTest::TakeOfferedUpgrade() {
    if (!FoodFestivalUpgradeKitchenEquipmentPopup::CanUpgrade) {
        return false;
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "the run waits for the choice";
    for (auto& option : Manager()->_upgradePopup->_upgradeOptions) {
        if (option && !option->IsMaxLevel()) {
            option->OnUpgradeButtonClick();
            break;
        }
    }
    // Also fails if no option could be clicked because all were at their maximum, as the offer
    // would then remain open.
    EXPECT_FALSE(FoodFestivalUpgradeKitchenEquipmentPopup::CanUpgrade);
    return true;
}

// The countdown can end in two ways: an extra-time offer is pending, or the run is finished.
// Callers check which one they got.
void RunTest::RunOutTheClock() {
    ASSERT_TRUE(driver.StepUntil(
        [this] { return Manager()->isTimeOverPending() || Manager()->isLevelFinished(); }, 20000));
}

// Bonus time reaches the header with flying particles, so tests call this before comparing
// TotalTime. Inactive particles count as landed, and having none at all passes too.
void RunTest::LandTimeParticles() {
    ASSERT_TRUE(driver.StepUntil(
        [] {
            for (auto* flight : FindObjectsOfType<ParticleMovement>()) {
                if (flight->IsActive()) {
                    return false;
                }
            }
            return true;
        },
        200));
}

} // namespace runtest
