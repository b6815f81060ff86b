#include <gtest/gtest.h>

#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "gameplay/customers/CustomerSpotOrdersManager.h"
#include "gameplay/customers/Order.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/kitchen/DropZone.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/stations/tarvashi/TarvashiFriesPlates.h"
#include "gameplay/stations/tarvashi/TarvashiSandwich.h"
#include "menu/StageSceneManager.h"
#include "tests/gameplay/StationLevelTest.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;

// Every kind of Tarvashi order: sandwiches of each filling, fries with sauce, the drink.
constexpr const char* EveryOrderLevel = R"({"extraCustomersDataFileName":"","coinTargets":[60,80,100],"time":240,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[
 {"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["Bread","Tarvash","Lettuce","Ketchup"]]},
 {"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["Bread","HotDog","Tomato","WhiteSauce"],["Fries","Ketchup"]]},
 {"isDelay":false,"time":150,"tipMaxSeconds":0,"orders":[["Burger","Pickles","Bread"],["Drink"]]}]})";

class TarvashiLevelTest : public kitchentest::StationLevelTest {
protected:
    void SetUp() override {
        StationLevelTest::SetUp();
        SetUpStage(Stage::Tarvashi, "tarvashi_every_order", EveryOrderLevel,
                   {"Tarvash", "Fries", "HotDog", "Burger", "Bread", "Lettuce", "Tomato", "Pickles", "Ketchup",
                    "WhiteSauce", "Drink", "DeepFryer", "FryingPan", "FoodWarmer"},
                   {"Bread", "Fries"});
    }
    Vector3 OnAppliance(const std::string& appliance) const { return At(appliance) + Vector3{0, 0.1f, 0}; }
};

// What a customer's bubble shows: each order's dish with exactly the foods the order puts
// on it, the orders side by side, a drink ordered with its own picture.
TEST_F(TarvashiLevelTest, EachOrderPictureShowsItsDishWithTheFoodsOnItAndADrinkShowsItsGlass) {
    OpenLevel();
    for (int spot = 0; spot < 3; ++spot) {
        WaitForOrders(spot);
    }
    auto shown = [](Order* picture) {
        std::vector<std::string> names;
        engine::GameObject* toppings = picture ? picture->gameObject().FindChild("Toppings") : nullptr;
        if (toppings) {
            for (const auto& child : toppings->children()) {
                if (child->activeSelf()) names.push_back(child->name());
            }
        }
        return names;
    };
    struct Case {
        int spot;
        size_t entry;
        const char* base;
        std::vector<std::string> toppings;
    };
    const Case cases[] = {{0, 0, "Bread", {"Tarvash", "Lettuce", "Ketchup"}},
                          {1, 0, "Bread", {"HotDog", "Tomato", "WhiteSauce"}},
                          {1, 1, "Fries", {"Ketchup"}},
                          {2, 0, "Bread", {"Burger", "Pickles"}},
                          {2, 1, "Drink", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.spot) + "/" + std::to_string(c.entry));
        Order* picture = Spot(c.spot)->_customerOrdersManager->PictureOfEntry(c.entry);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->IsActive());
        EXPECT_EQ(picture->BaseFoodName(), c.base);
        EXPECT_EQ(shown(picture), c.toppings);
    }
    // Two orders stand side by side in their bubble, the first on the left.
    driver.Step(1);
    auto* first = Spot(1)->_customerOrdersManager->PictureOfEntry(0);
    auto* second = Spot(1)->_customerOrdersManager->PictureOfEntry(1);
    EXPECT_LT(first->transform().position().x + 0.5f, second->transform().position().x);
    EXPECT_NEAR(first->transform().position().y, second->transform().position().y, 0.01f);
}

TEST_F(TarvashiLevelTest, EveryKindOfOrderIsMadeAndServedByDraggingAndPaid) {
    OpenLevel();
    for (int spot = 0; spot < 3; ++spot) {
        WaitForOrders(spot);
    }
    // Two fryers and one pan at level 0: the tarvash and the fries take both fryers.
    Tap("TarvashButton");
    Tap("FriesButton");
    Tap("FriesButton");  // no fryer is free: nothing
    Tap("HotDogButton");
    EXPECT_TRUE(Station("DeepFryer0")->GetComponent<CookingAppliance>()->IsOccupied());
    EXPECT_TRUE(Station("DeepFryer1")->GetComponent<CookingAppliance>()->IsOccupied());
    EXPECT_FALSE(Station("DeepFryer2")->activeSelf());  // beyond the fryers' capacity
    driver.StepSeconds(6.2f);
    // The fries went to a plate by themselves and the fryer is empty.
    EXPECT_TRUE(Station("Fries0")->activeSelf());
    EXPECT_FALSE(Station("DeepFryer1")->GetComponent<CookingAppliance>()->IsOccupied());

    // A tarvash sandwich: bread, lettuce, ketchup, the tarvash; no second filling.
    Tap("BreadButton");
    ASSERT_TRUE(Station("Sandwich0")->activeSelf());
    Drag("LettuceStore", "Sandwich0");
    Drag("KetchupStore", "Sandwich0");
    Drag(OnAppliance("DeepFryer0"), At("Sandwich0"));
    auto* sandwich = Station("Sandwich0")->GetComponent<TarvashiSandwich>();
    EXPECT_FALSE(sandwich->CanFoodSetBeDroppedHere(FoodSet({"HotDog"}, FoodState::Cooked)));
    EXPECT_FALSE(sandwich->CanFoodSetBeDroppedHere(FoodSet({"WhiteSauce"}, FoodState::Raw)));
    EXPECT_TRUE(Carried("Sandwich0").Equals(FoodSet({"Bread", "Lettuce", "Ketchup", "Tarvash"}, FoodState::ReadyForCustomer)));
    Drag(At("Sandwich0"), Bubble(0));
    EXPECT_FALSE(Station("Sandwich0")->activeSelf());
    EXPECT_EQ(CollectMoney(0), 4 + 14 + 3 + 2);

    // A hot dog kept in the warmer, then on a sandwich with tomato and white sauce; fries
    // with ketchup.
    Drag(OnAppliance("FryingPan0"), At("FoodWarmer0"));
    EXPECT_TRUE(Station("HotDogWarm0")->activeSelf());
    EXPECT_FALSE(Station("FryingPan0")->GetComponent<CookingAppliance>()->IsOccupied());
    Tap("BreadButton");
    Drag("HotDogWarm0", "Sandwich0");
    EXPECT_FALSE(Station("HotDogWarm0")->activeSelf());
    EXPECT_TRUE(Station("FoodWarmer0")->GetComponent<DropZone>()->enabled());  // free for the next item
    Drag("TomatoStore", "Sandwich0");
    Drag("WhiteSauceStore", "Sandwich0");
    Drag("KetchupStore", "Fries0");
    Drag(At("Sandwich0"), Bubble(1));
    Drag(At("Fries0"), Bubble(1));
    EXPECT_FALSE(Station("Fries0")->activeSelf());
    EXPECT_EQ(CollectMoney(1), 4 + 16 + 3 + 3 + 10 + 2);

    // A burger sandwich with pickles and the drink.
    Tap("BurgerButton");
    driver.StepSeconds(6.2f);
    Tap("BreadButton");
    Drag(OnAppliance("FryingPan0"), At("Sandwich0"));
    Drag("PicklesStore", "Sandwich0");
    Drag(At("Sandwich0"), Bubble(2));
    Drag(At("DrinkPortion"), Bubble(2));
    EXPECT_EQ(StageSceneManager::StageData()->RefillableFoodRemainedCount, 1);
    EXPECT_EQ(CollectMoney(2), 4 + 20 + 3 + 8);

    auto* manager = GameplayManager::Instance;
    ASSERT_TRUE(driver.StepUntil([manager] { return manager->isLevelFinished(); }, 100));
    EXPECT_EQ(manager->servedCustomerCount(), 3);
    EXPECT_EQ(manager->totalGainedMoney(), 23 + 38 + 35);
    EXPECT_FALSE(CookingAppliance::IsAnyFoodBurnt);
}

TEST_F(TarvashiLevelTest, FriesWaitOnTheFryerWhilePlatesAreFullAndMoveOverWhenOneIsServed) {
    OpenLevel();
    WaitForOrders(1);
    Tap("FriesButton");
    Tap("FriesButton");
    driver.StepSeconds(6.2f);
    ASSERT_TRUE(Station("Fries0")->activeSelf());
    ASSERT_TRUE(Station("Fries1")->activeSelf());
    // Both plates full: the next fries wait on the fryer; picked up and put back, they
    // still wait once.
    Tap("FriesButton");
    driver.StepSeconds(6.2f);
    auto* plates = Station("FriesPlates")->GetComponent<TarvashiFriesPlates>();
    ASSERT_EQ(plates->waitingDeepFryers().size(), 1u);
    Drag(OnAppliance("DeepFryer0"), {0, -9, 0});
    EXPECT_EQ(plates->waitingDeepFryers().size(), 1u);
    // Serving a plate moves them over at once and empties the fryer.
    Drag("KetchupStore", "Fries0");
    Drag(At("Fries0"), Bubble(1));
    EXPECT_TRUE(Station("Fries0")->activeSelf());
    EXPECT_TRUE(Carried("Fries0").Equals(FoodSet({"Fries"}, FoodState::ReadyForCustomer)));
    EXPECT_FALSE(Station("DeepFryer0")->GetComponent<CookingAppliance>()->IsOccupied());
    EXPECT_TRUE(plates->waitingDeepFryers().empty());

    // Fries that burn waiting are no longer waiting; fries thrown away neither.
    Tap("FriesButton");
    driver.StepSeconds(6.2f);
    ASSERT_EQ(plates->waitingDeepFryers().size(), 1u);
    driver.StepSeconds(5.1f);
    EXPECT_TRUE(plates->waitingDeepFryers().empty());
    Drag(OnAppliance("DeepFryer0"), At("TrashBin"));
    EXPECT_FALSE(Station("DeepFryer0")->GetComponent<CookingAppliance>()->IsOccupied());
    Tap("FriesButton");
    driver.StepSeconds(6.2f);
    ASSERT_EQ(plates->waitingDeepFryers().size(), 1u);
    Drag(OnAppliance("DeepFryer0"), At("TrashBin"));
    EXPECT_TRUE(plates->waitingDeepFryers().empty());
    // A plate freed later takes no fries from the now empty fryer.
    Tap("TarvashButton");
    Drag(At("Fries1"), At("TrashBin"));
    EXPECT_TRUE(Station("DeepFryer0")->GetComponent<CookingAppliance>()->IsOccupied());
    EXPECT_FALSE(Station("Fries1")->activeSelf());
}

} // namespace
