/*
 * Plays a Pizza level through taps and drags, from raw dough to payment, and then tests the
 * sliding oven plate directly. Dough is topped on a plate, goes into an oven, comes out baked and
 * is moved to a serving plate before it reaches the customer. An oven has two sides that must
 * agree: the plate component, which accepts drops while enabled, and the appliance, which knows
 * whether it is occupied. The fryer runs beside all this, so the order of the steps also sets the
 * timing.
 */
#include <gtest/gtest.h>

#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/kitchen/Draggable.h"
#include "gameplay/kitchen/DropZone.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/stations/pizza/PizzaOvenPlate.h"
#include "gameplay/stations/pizza/PizzaRawPizza.h"
#include "menu/StageSceneManager.h"
#include "tests/gameplay/StationLevelTest.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;

// Every kind of Pizza order: a round pizza, a square one with fried mushrooms, the soda.
constexpr const char* EveryOrderLevel = R"({"extraCustomersDataFileName":"","coinTargets":[30,50,60],"time":240,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[
 {"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["BreadRound","Sauce","Cheese","Olive"]]},
 {"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["BreadSquare","Sauce","Cheese","Mushroom","BellPepper"]]},
 {"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["Soda"]]}]})";

class PizzaLevelTest : public kitchentest::StationLevelTest {
protected:
    void SetUp() override {
        StationLevelTest::SetUp();
        SetUpStage(Stage::Pizza, "pizza_every_order", EveryOrderLevel,
                   {"BreadRound", "BreadSquare", "Cheese", "Sauce", "Pepperoni", "Mushroom", "BellPepper", "Olive",
                    "Soda", "MushroomFryer", "PizzaOven"},
                   {"BreadRound", "BreadSquare"});
    }
    // Looks for a picture inside one given oven, so the same picture name can be used for either
    // oven.
    GameObject* InOven(int oven, const std::string& picture) const {
        return FindIn(Station("PizzaOven" + std::to_string(oven)), picture);
    }
};

TEST_F(PizzaLevelTest, EveryKindOfOrderIsToppedBakedAndServedByDraggingAndPaid) {
    OpenLevel();
    for (int spot = 0; spot < 3; ++spot) {
        WaitForOrders(spot);
    }
    // Started first, so the mushrooms fry while the round pizza is being made.
    Tap("MushroomFryer");
    // A round pizza: dough on the first plate, each topping once, into the first oven.
    Tap("BreadRoundButton");
    ASSERT_TRUE(Station("BreadRound0")->activeSelf());
    for (const char* topping : {"SauceStore", "CheeseStore", "OliveStore"}) {
        Drag(topping, "BreadRound0");
    }
    auto* raw = Station("BreadRound0")->GetComponent<PizzaRawPizza>();
    // The cheese is already on the pizza, so the same topping is refused a second time.
    EXPECT_FALSE(raw->CanFoodSetBeDroppedHere(FoodSet({"Cheese"}, FoodState::Raw)));
    EXPECT_TRUE(Carried("BreadRound0").Equals(FoodSet({"BreadRound", "Sauce", "Cheese", "Olive"}, FoodState::Raw)));
    auto* oven0 = Station("PizzaOven0")->GetComponent<PizzaOvenPlate>();
    // Read before the drop, which slides the plate in; needed later to check that it comes back to
    // the same place.
    const Vector3 outside = oven0->originalPosition();
    Drag("BreadRound0", "PizzaOven0");
    EXPECT_FALSE(Station("BreadRound0")->activeSelf());
    EXPECT_FALSE(oven0->enabled());
    driver.StepSeconds(0.3f);
    // The slide in must be over after 0.3 s, with the plate exactly at its inner position.
    EXPECT_EQ(Station("OvenPlate0")->transform().localPosition, oven0->insideOvenPosition());

    // A square pizza on the freed plate, with the fried mushrooms, into the second oven.
    Tap("BreadSquareButton");
    ASSERT_TRUE(Station("BreadSquare0")->activeSelf());
    for (const char* topping : {"SauceStore", "CheeseStore", "BellPepperStore"}) {
        Drag(topping, "BreadSquare0");
    }
    driver.StepSeconds(5.0f);  // the mushrooms fry for 6 s
    // The waits so far make up 5.3 s; the taps and drags in between take up the rest of the frying
    // time.
    ASSERT_TRUE(Station("FriedMushroom0")->activeSelf());
    EXPECT_TRUE(Station("FriedMushroom1")->activeSelf());
    EXPECT_FALSE(Station("FriedMushroom2")->activeSelf());  // a batch of the fryer's capacity
    Drag("FriedMushroom0", "BreadSquare0");
    EXPECT_FALSE(Station("FriedMushroom0")->activeSelf());
    // The first oven still bakes the round pizza, so the square one must stay on its plate and can
    // then go to the second oven.
    Drag("BreadSquare0", "PizzaOven0");  // busy: refused
    EXPECT_TRUE(Station("BreadSquare0")->activeSelf());
    Drag("BreadSquare0", "PizzaOven1");

    // Baked, the plates slide out; the pizzas go onto serving plates with their toppings.
    ASSERT_TRUE(driver.StepUntil([&] { return InOven(0, "CookedBreadRound")->activeInHierarchy(); }, 200));
    // The cooked picture appears before the plate has come out, so the slide needs this extra time
    // before its position is compared.
    driver.StepSeconds(0.6f);
    EXPECT_EQ(Station("OvenPlate0")->transform().localPosition, outside);
    EXPECT_TRUE(InOven(0, "CookedBreadRound")->GetComponent<Draggable>()->enabled());
    EXPECT_TRUE(Station("PizzaPlate0")->GetComponent<DropZone>()->enabled());
    Drag(InOven(0, "CookedBreadRound")->transform().position(), At("PizzaPlate0"));
    // Lifting the pizza off frees both sides of the oven: the plate accepts drops and the
    // appliance is empty.
    EXPECT_TRUE(oven0->enabled());
    EXPECT_FALSE(Station("PizzaOven0")->GetComponent<CookingAppliance>()->IsOccupied());
    ASSERT_TRUE(Station("CookedBreadRound0")->activeSelf());
    // Baking and moving keep the ingredients and change only the state, which is what makes the
    // set fit the customer's order.
    EXPECT_TRUE(Carried("CookedBreadRound0")
                    .Equals(FoodSet({"BreadRound", "Sauce", "Cheese", "Olive"}, FoodState::ReadyForCustomer)));
    EXPECT_TRUE(FindIn(Station("CookedBreadRound0"), "OliveOnCookedBreadRound0")->activeSelf());
    ASSERT_TRUE(driver.StepUntil([&] { return InOven(1, "CookedBreadSquare")->activeInHierarchy(); }, 200));
    driver.StepSeconds(0.6f);
    Drag(InOven(1, "CookedBreadSquare")->transform().position(), At("PizzaPlate1"));
    ASSERT_TRUE(Station("CookedBreadSquare1")->activeSelf());

    Drag(At("CookedBreadRound0"), Bubble(0));
    EXPECT_FALSE(Station("CookedBreadRound0")->activeSelf());
    // Dough 18, sauce 2, cheese 3 and olive 3 make 26. The square pizza below costs 20 + 2 + 3 + 4
    // + 3 = 32, its mushrooms being the 4.
    EXPECT_EQ(CollectMoney(0), 18 + 2 + 3 + 3);
    Drag(At("CookedBreadSquare1"), Bubble(1));
    EXPECT_EQ(CollectMoney(1), 20 + 2 + 3 + 4 + 3);
    Drag(At("SodaPortion"), Bubble(2));
    EXPECT_EQ(StageSceneManager::StageData()->RefillableFoodRemainedCount, 1);
    EXPECT_EQ(CollectMoney(2), 8);

    auto* manager = GameplayManager::Instance;
    ASSERT_TRUE(driver.StepUntil([manager] { return manager->isLevelFinished(); }, 100));
    EXPECT_EQ(manager->servedCustomerCount(), 3);
    EXPECT_EQ(manager->totalGainedMoney(), 26 + 32 + 8);
}

TEST_F(PizzaLevelTest, TheOvenPlateKeepsItsPlaceWhenSwitchedOnWhileSlidingAndAStraySetLeavesItOpen) {
    OpenLevel();
    auto* oven = Station("PizzaOven0")->GetComponent<PizzaOvenPlate>();
    const Vector3 outside = oven->originalPosition();
    oven->PlayPlateInTween();
    driver.StepSeconds(0.6f);
    oven->PlayPlateOutTween();
    driver.StepSeconds(0.2f);  // half way out
    // Switching off and on in mid-slide is the risky moment: if the plate took its current place
    // as its original one, it would come to rest halfway from then on.
    oven->SetEnabled(false);
    oven->SetEnabled(true);
    EXPECT_EQ(oven->originalPosition(), outside);
    // Gives the slide time to end, and the plate must reach the old outer position despite the
    // switch.
    driver.StepSeconds(0.5f);
    EXPECT_EQ(Station("OvenPlate0")->transform().localPosition, outside);

    // A set that bakes nothing starts nothing and does not close the oven.
    oven->OnDrop(FoodSet({"Cheese", "BreadRound"}, FoodState::Raw));
    EXPECT_TRUE(oven->enabled());
    EXPECT_FALSE(Station("PizzaOven0")->GetComponent<CookingAppliance>()->IsOccupied());
}

} // namespace
