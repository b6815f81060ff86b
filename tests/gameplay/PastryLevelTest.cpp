/*
 * Plays a Pastry level as a player would, with taps, drags and passing time, and checks what the
 * stations hold and what the customers pay. The fixture sets up the stage from a small level text,
 * and a test opens it and waits for the orders before it acts. Food moves from a tray to an oven
 * and back to a tray, then to the customer's bubble or the bin. The number at the end of a
 * station's name is its place, so the checks also show which tray was used.
 */
#include <gtest/gtest.h>

#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/stations/pastry/PastryCake.h"
#include "gameplay/stations/pastry/PastryCupcake.h"
#include "gameplay/stations/pastry/PastryOven.h"
#include "gameplay/kitchen/TrashBin.h"
#include "menu/StageSceneManager.h"
#include "tests/gameplay/StationLevelTest.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;

// Every kind of Pastry order: a cake, a cupcake, the tea.
constexpr const char* EveryOrderLevel = R"({"extraCustomersDataFileName":"","coinTargets":[30,50,60],"time":240,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[
 {"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["CakeMold","CakeBase","Kiwi","Cherry","VanillaWhippedCream"]]},
 {"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["CupcakeMold","CakeBase","Strawberry","ChocolateWhippedCream"]]},
 {"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["Tea"]]}]})";

class PastryLevelTest : public kitchentest::StationLevelTest {
protected:
    void SetUp() override {
        StationLevelTest::SetUp();
        SetUpStage(Stage::Pastry, "pastry_every_order", EveryOrderLevel,
                   {"CakeMold", "CupcakeMold", "CakeBase", "Cherry", "Kiwi", "Strawberry", "VanillaWhippedCream",
                    "ChocolateWhippedCream", "Tea", "Oven"},
                   {"CakeMold", "CupcakeMold"});
    }
    // A point 0.3 above the oven's position, where the tests start a drag to take out baked or
    // burnt food.
    Vector3 InOven(int oven) const { return At("Oven" + std::to_string(oven)) + Vector3{0, 0.3f, 0}; }
};

TEST_F(PastryLevelTest, EveryKindOfOrderIsBakedDecoratedAndServedByDraggingAndPaid) {
    OpenLevel();
    // The spots follow the customers of the level text: 0 wants the cake, 1 the cupcake, 2 the
    // tea. Their bubbles are used as drop targets further down.
    for (int spot = 0; spot < 3; ++spot) {
        WaitForOrders(spot);
    }
    // A cake mold on the first tray takes the base and goes into the first oven.
    Tap("CakeMoldButton");
    ASSERT_TRUE(Station("CakeMold0")->activeSelf());
    Drag("CakeMold0", "Oven0");  // without its base the oven refuses it
    EXPECT_TRUE(Station("CakeMold0")->activeSelf());
    Drag("CakeBaseStore", "CakeMold0");
    EXPECT_TRUE(Carried("CakeMold0").Equals(FoodSet({"CakeMold", "CakeBase"}, FoodState::Raw)));
    Drag("CakeMold0", "Oven0");
    EXPECT_FALSE(Station("CakeMold0")->activeSelf());
    auto* oven0 = Station("Oven0")->GetComponent<PastryOven>();
    EXPECT_FALSE(oven0->enabled());  // one mold at a time
    // The tray is free again: a cupcake mold, its base, the second oven.
    Tap("CupcakeMoldButton");
    // The cake mold has left for the oven, so the new mold lands on tray 0 again and not on tray
    // 1.
    ASSERT_TRUE(Station("CupcakeMold0")->activeSelf());
    Drag("CakeBaseStore", "CupcakeMold0");
    Drag("CupcakeMold0", "Oven0");  // busy: refused
    EXPECT_TRUE(Station("CupcakeMold0")->activeSelf());
    Drag("CupcakeMold0", "Oven1");
    // Has to be long enough for the cupcake, which went in last, but short of burning: the other
    // test finds its cake burnt after 11.2 s.
    driver.StepSeconds(6.2f);

    // Baked: back on trays, where they are decorated.
    Drag(InOven(0), At("Tray0"));
    // Taking the cake out is what opens the oven again; being baked is not checked to do so.
    EXPECT_TRUE(oven0->enabled());
    ASSERT_TRUE(Station("Cake0")->activeSelf());
    Drag(InOven(1), At("Tray1"));
    ASSERT_TRUE(Station("Cupcake1")->activeSelf());
    Drag("KiwiStore", "Cake0");
    Drag("CherryStore", "Cake0");
    auto* cake = Station("Cake0")->GetComponent<PastryCake>();
    // A fruit goes on once, so a second cherry is refused while a strawberry, not yet used, is
    // still welcome.
    EXPECT_FALSE(cake->CanFoodSetBeDroppedHere(FoodSet({"Cherry"}, FoodState::Raw)));
    EXPECT_TRUE(cake->CanFoodSetBeDroppedHere(FoodSet({"Strawberry"}, FoodState::Raw)));
    Drag("VanillaWhippedCreamStore", "Cake0");
    // One cream per cake: with vanilla on it, the other flavour is refused.
    EXPECT_FALSE(cake->CanFoodSetBeDroppedHere(FoodSet({"ChocolateWhippedCream"}, FoodState::Raw)));
    Drag("StrawberryStore", "Cupcake1");
    auto* cupcake = Station("Cupcake1")->GetComponent<PastryCupcake>();
    // The cupcake already has its strawberry and turns down another fruit, whereas the cake took
    // two.
    EXPECT_FALSE(cupcake->CanFoodSetBeDroppedHere(FoodSet({"Kiwi"}, FoodState::Raw)));
    Drag("ChocolateWhippedCreamStore", "Cupcake1");

    Drag(At("Cake0"), Bubble(0));
    EXPECT_FALSE(Station("Cake0")->activeSelf());
    // The terms follow the order's ingredients: mold 18, base 4, two fruits at 3 each, cream 4,
    // together 32. No tip is added.
    EXPECT_EQ(CollectMoney(0), 18 + 4 + 3 + 3 + 4);
    Drag(At("Cupcake1"), Bubble(1));
    EXPECT_EQ(CollectMoney(1), 14 + 4 + 3 + 4);
    Drag(At("TeaPortion"), Bubble(2));
    EXPECT_EQ(StageSceneManager::StageData()->RefillableFoodRemainedCount, 1);
    EXPECT_EQ(CollectMoney(2), 8);

    auto* manager = GameplayManager::Instance;
    ASSERT_TRUE(driver.StepUntil([manager] { return manager->isLevelFinished(); }, 100));
    EXPECT_EQ(manager->servedCustomerCount(), 3);
    // The total must match what was collected customer by customer: 32 + 25 + 8 = 65.
    EXPECT_EQ(manager->totalGainedMoney(), 32 + 25 + 8);
    // Both trays are free for the next molds.
    Tap("CakeMoldButton");
    EXPECT_TRUE(Station("CakeMold0")->activeSelf());
}

TEST_F(PastryLevelTest, ABurntCakeGoesToTheBinAndTheOvenTakesTheNextMold) {
    OpenLevel();
    WaitForOrders(0);
    Tap("CakeMoldButton");
    Drag("CakeBaseStore", "CakeMold0");
    Drag("CakeMold0", "Oven0");
    driver.StepSeconds(11.2f);
    EXPECT_TRUE(CookingAppliance::IsAnyFoodBurnt);
    Drag(InOven(0), At("TrashBin"));
    // Both have to be reset by the bin: the appliance must be empty and the oven must accept
    // drops, or the next mold would be refused.
    EXPECT_FALSE(Station("Oven0")->GetComponent<CookingAppliance>()->IsOccupied());
    EXPECT_TRUE(Station("Oven0")->GetComponent<PastryOven>()->enabled());
    // The loss is the price of what was thrown away: mold 18 plus base 4.
    EXPECT_EQ(Station("TrashBin")->GetComponent<TrashBin>()->_reducedMoneyText->text, "-22");
}

} // namespace
