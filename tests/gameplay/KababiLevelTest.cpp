/*
 * Plays Kababi levels through taps and drags and checks what reaches the customers, the coins and
 * the stored stars. SetUp registers two levels as JSON text, and each test opens one, starts the
 * appliances, steps the clock until the food is done and then drags it to a plate, a bubble or the
 * bin. Cooking and burning go on while other things are done, so the order of the steps and the
 * seconds between them are part of the tests. The expected coins are sums of food prices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Models/FinishLevel.h"
#include "Models/UseRefillableFood.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/WorldText.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/customers/CustomerSpot.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/stations/kababi/KababiPlate.h"
#include "gameplay/kitchen/TrashBin.h"
#include "menu/StageSceneManager.h"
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

namespace {

using namespace engine;
using namespace Pelmora::Models;

// Every kind of Kababi order: a rice plate, a bread plate, the soup, the refillable food.
constexpr const char* EveryOrderLevel = R"({"extraCustomersDataFileName":"","coinTargets":[60,80,100],"time":240,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[
 {"isDelay":false,"time":150,"tipMaxSeconds":5,"orders":[["Rice","KababKoobideh","Tomato","Herbs"]]},
 {"isDelay":false,"time":150,"tipMaxSeconds":5,"orders":[["Bread","JujehKabab","Orange"]]},
 {"isDelay":false,"time":150,"tipMaxSeconds":5,"orders":[["Ash"],["Doogh"]]},
 {"isDelay":false,"time":150,"tipMaxSeconds":5,"orders":[["KababBarg","Rice"]]}]})";

// The second customer is not served in the test, so someone is still to be served while the bin is
// tried out. The income after the soup is just its price, 14.
constexpr const char* SoupLevel = R"({"extraCustomersDataFileName":"","coinTargets":[10,20,30],"time":240,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[{"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["Ash"]]},
 {"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["Rice"]]}]})";

// The foods come first, then the four appliances; both tests use the same list.
const char* const KababiItems[] = {"KababKoobideh", "JujehKabab", "KababBarg", "Tomato", "Orange", "Herbs", "Bread",
                                   "Rice", "Ash", "Doogh", "Brazier", "Furnace", "AshPot", "RicePot"};

class KababiLevelTest : public kitchentest::StationLevelTest {
protected:
    void SetUp() override {
        StationLevelTest::SetUp();
        // The two keys are the names by which the tests open the levels.
        SetUpStage(Stage::Kababi, {{"kababi_every_order", EveryOrderLevel}, {"kababi_soup", SoupLevel}},
                   {std::begin(KababiItems), std::end(KababiItems)}, {"Rice", "Bread", "Ash"});
    }
    const FoodSet& PlateSet(int index) const { return Carried("KababiPlate" + std::to_string(index)); }
};

// Three customers wait at once, and the fourth comes when a spot is free again. Everything slow is
// started first, so that one wait of 8.2 s covers the rice, the grilled food, the bread and the
// soup together.
TEST_F(KababiLevelTest, EveryKindOfOrderIsMadeAndServedByDraggingAndTheLevelIsWon) {
    OpenLevel("kababi_every_order", 11);
    auto* manager = GameplayManager::Instance;
    for (int spot = 0; spot < 3; ++spot) {
        WaitForOrders(spot);
    }

    // The grill, the rice pot, the furnace and the ash pot are started by taps.
    Tap("KababKoobidehButton");
    Tap("TomatoButton");
    Tap("RicePot");
    Tap("Furnace");
    Tap("AshPot");
    EXPECT_TRUE(Station("GlowingCoals")->activeSelf());
    // Rice takes 8 s and the kebabs 6 s at level 0; the kebabs burn 5 s later.
    driver.StepSeconds(8.2f);
    ASSERT_TRUE(Station("CookedRice")->activeSelf());
    ASSERT_TRUE(Station("Bread0")->activeSelf());
    EXPECT_FALSE(Station("Bread1")->activeSelf());  // the furnace bakes one bread at level 0
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Station("AshBowl" + std::to_string(i))->activeSelf());
    }
    EXPECT_FALSE(Station("AshBowl3")->activeSelf());

    // A rice plate: rice, kebab, tomato and herbs on plate 0.
    Drag("CookedRice", "KababiPlate0");
    // The two taps filled the braziers in order, so the koobideh lies on Brazier0 and the tomato
    // on Brazier1. Both burn 11 s after their tap, which leaves less than 2.8 s for these drags.
    Drag(Station("Brazier0")->transform().position(), At("KababiPlate0"));  // koobideh
    Drag(Station("Brazier1")->transform().position(), At("KababiPlate0"));  // tomato
    Drag("HerbsStore", "KababiPlate0");
    // The order of the names does not matter to Equals, but the state has to be ReadyForCustomer.
    EXPECT_TRUE(PlateSet(0).Equals(FoodSet({"Rice", "KababKoobideh", "Tomato", "Herbs"}, FoodState::ReadyForCustomer)));
    Drag("KababiPlate0", "KababiPlate0");  // nothing happens over its own zone
    Drag(At("KababiPlate0"), Bubble(0));
    // The food goes to the customer while the plate stays, empty.
    EXPECT_TRUE(PlateSet(0).Foods.empty());
    ASSERT_TRUE(driver.StepUntil([this] { return Spot(0)->customerMoney()->IsShown(); }, 200));
    // Rice 6, koobideh 16, tomato 3 and herbs 3 make 28 coins.
    EXPECT_EQ(Spot(0)->earnedMoney(), 6 + 16 + 3 + 3);
    CollectMoney(0);

    // A bread plate: bread, jujeh kabab, orange on plate 1.
    Tap("JujehKababButton");  // on the first free brazier
    // Long enough for the 6 s on the grill and well before the kebab burns at 11 s.
    driver.StepSeconds(6.2f);
    Drag("Bread0", "KababiPlate1");
    EXPECT_FALSE(Station("Bread0")->activeSelf());
    Drag(Station("Brazier0")->transform().position(), At("KababiPlate1"));
    Drag("OrangeStore", "KababiPlate1");
    // activeInHierarchy also asks that every parent is switched on, so the bread is really in
    // view.
    EXPECT_TRUE(FindIn(Station("KababiPlate1"), "BreadOnPlate")->activeInHierarchy());
    Drag(At("KababiPlate1"), Bubble(1));
    ASSERT_TRUE(driver.StepUntil([this] { return Spot(1)->customerMoney()->IsShown(); }, 200));
    EXPECT_EQ(Spot(1)->earnedMoney(), 4 + 18 + 3);
    EXPECT_FALSE(Station("GlowingCoals")->activeSelf());  // no grilled item is left
    CollectMoney(1);

    // The soup and a refill portion of doogh.
    Drag("AshBowl2", "AshBowl2");  // dropped where it lies: back in its place
    EXPECT_TRUE(Station("AshBowl2")->activeSelf());
    Drag(At("AshBowl2"), Bubble(2));
    EXPECT_FALSE(Station("AshBowl2")->activeSelf());
    // The soup and the doogh are two orders of one customer, so the money comes after both have
    // been brought: 14 + 8 = 22.
    Drag(At("DooghPortion"), Bubble(2));
    // Two portions were in stock. One is left, and the pictures follow the count: Doogh0 stays and
    // Doogh1 goes.
    EXPECT_EQ(StageSceneManager::StageData()->RefillableFoodRemainedCount, 1);
    EXPECT_TRUE(Station("Doogh0")->activeSelf());
    EXPECT_FALSE(Station("Doogh1")->activeSelf());
    // Using a portion also has to queue an action, which is found by its key; empty entries in the
    // queue are passed over.
    bool refillQueued = false;
    for (auto& action : GameplayActionsManager::GameplayActions()) {
        refillQueued = refillQueued || (action && action->UnionKey() == UseRefillableFood::Key);
    }
    EXPECT_TRUE(refillQueued);
    ASSERT_TRUE(driver.StepUntil([this] { return Spot(2)->customerMoney()->IsShown(); }, 200));
    EXPECT_EQ(Spot(2)->earnedMoney(), 14 + 8);
    CollectMoney(2);

    // The last customer: a second rice portion and kabab barg.
    ASSERT_TRUE(driver.StepUntil(
        [this] { return Spot(0)->IsWaitingForOrders() || Spot(1)->IsWaitingForOrders() || Spot(2)->IsWaitingForOrders(); },
        400));
    // The wait above made sure that some spot has orders, so if it is neither 0 nor 1 it is 2.
    int last = Spot(0)->IsWaitingForOrders() ? 0 : (Spot(1)->IsWaitingForOrders() ? 1 : 2);
    Tap("KababBargButton");
    driver.StepSeconds(6.2f);
    // The pot's first batch is not used up: this is the second of its three portions.
    Drag("CookedRice", "KababiPlate2");
    Drag(Station("Brazier0")->transform().position(), At("KababiPlate2"));
    Drag(At("KababiPlate2"), Bubble(last));
    ASSERT_TRUE(driver.StepUntil([this, last] { return Spot(last)->customerMoney()->IsShown(); }, 200));
    CollectMoney(last);

    ASSERT_TRUE(driver.StepUntil([manager] { return manager->isLevelFinished(); }, 100));
    EXPECT_EQ(manager->servedCustomerCount(), 4);
    // 28 + 25 + 22 + 30 = 105 coins, above the last target of 100, so 3 stars are expected below.
    // The last plate holds rice for 6 and kabab barg for 24.
    EXPECT_EQ(manager->totalGainedMoney(), 28 + 25 + 22 + 30);
    EXPECT_FALSE(CookingAppliance::IsAnyFoodBurnt);
    driver.StepSeconds(2.1f);
    const auto& stars = *StageSceneManager::StageData()->LevelsStars;
    ASSERT_EQ(stars.size(), 11u);
    // The level just played is the newest entry, so its stars are read from the back.
    EXPECT_EQ(stars.back(), 3);
}

TEST_F(KababiLevelTest, BurntFoodAndUnwantedPlatesCostTheirPriceInTheBin) {
    OpenLevel("kababi_soup", 11);
    auto* manager = GameplayManager::Instance;
    WaitForOrders(0);
    Tap("AshPot");
    Tap("TomatoButton");
    // By now the tomato has been done for about 2 s; it stays on the brazier so that it can burn.
    driver.StepSeconds(8.2f);
    Drag(At("AshBowl0"), Bubble(0));
    ASSERT_TRUE(driver.StepUntil([this] { return Spot(0)->customerMoney()->IsShown(); }, 200));
    CollectMoney(0);
    EXPECT_EQ(manager->totalGainedMoney(), 14);

    // The tomato grilled 6 s and burnt 5 s later.
    driver.StepSeconds(3);
    // 8.2 s and 3 s together are over the 11 s the tomato needs to burn, even without the time
    // spent on the drags.
    EXPECT_TRUE(CookingAppliance::IsAnyFoodBurnt);
    // The pointer is kept because the same object is checked after both drags: still switched on
    // when the plate refuses it, switched off once the bin has it.
    auto* tomato = FindIn(Station("Brazier0"), "Tomato")->GetComponent<Draggable>();
    EXPECT_EQ(tomato->FoodSet().FoodState, FoodState::Burnt);
    Drag(Station("Brazier0")->transform().position(), At("KababiPlate0"));  // no plate takes it
    EXPECT_TRUE(tomato->gameObject().activeSelf());
    Drag(Station("Brazier0")->transform().position(), At("TrashBin"));
    EXPECT_FALSE(tomato->gameObject().activeSelf());
    // The bin takes the tomato's price from the income, 14 - 3 = 11, and LostMoney shows the same
    // loss.
    EXPECT_EQ(manager->totalGainedMoney(), 11);
    EXPECT_EQ(Station("LostMoney")->GetComponent<WorldText>()->text, "-3");

    // A plate with rice goes to the bin whole and comes back empty.
    Tap("RicePot");
    driver.StepSeconds(8.2f);
    Drag("CookedRice", "KababiPlate0");
    Drag("KababiPlate0", "TrashBin");
    EXPECT_TRUE(PlateSet(0).Foods.empty());
    // The rice on the plate costs its 6 coins: 11 - 6 = 5.
    EXPECT_EQ(manager->totalGainedMoney(), 5);
    // The gem-bought doogh is never thrown away.
    Drag(At("DooghPortion"), At("TrashBin"));
    EXPECT_EQ(StageSceneManager::StageData()->RefillableFoodRemainedCount, 2);
    EXPECT_TRUE(Station("Doogh1")->activeSelf());
    EXPECT_EQ(manager->totalGainedMoney(), 5);
}

} // namespace
