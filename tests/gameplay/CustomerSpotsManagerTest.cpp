/*
 * Checks how the manager shares customers and figures out over three spots. It asks for a spot's
 * next entry through the callback given to Initialize, and the answer arrives through
 * SendNextCustomerBySpot as a customer or a delay. Here the callback only notes the spot's index,
 * so no customer comes unless a test sends one, and each request can be counted. When a spot
 * releases its customer, the manager passes the release on and asks for that spot again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "gameplay/customers/CustomerSpotsManager.h"
#include "tests/gameplay/KitchenTest.h"

namespace {

using namespace engine;

class CustomerSpotsManagerTest : public kitchentest::KitchenTest {
protected:
    CustomerSpotsManager* manager = nullptr;
    // Spot indexes in the order the manager asked for their next entry, and below it the money of
    // each relayed release.
    std::vector<int32_t> asked;
    std::vector<int32_t> paid;
    engine::Signal<const CustomerRelease&>::Connection released;

    void SetUp() override {
        KitchenTest::SetUp();
        InstallStage(Pelmora::Models::Stage::Kababi, KababiFoods());
        GameObject* row = GameObject::Create("CustomerSpots");
        manager = row->AddComponent<CustomerSpotsManager>();
        for (int i = 0; i < 3; ++i) {
            manager->_customerSpots.emplace_back(MakeSpot("Spot" + std::to_string(i)));
        }
        // One figure of each of the seven types: with three spots, four are left over for
        // customers who are still walking away.
        for (int type = 0; type < 7; ++type) {
            manager->_customerSkins.emplace_back(MakeSkin(static_cast<CustomerSkinType>(type), row));
        }
        released = manager->onCustomerReleased.Connect(0, [this](const CustomerRelease& r) { paid.push_back(r.Money); });
        manager->Initialize([this](int32_t spot) { asked.push_back(spot); });
        manager->SetCustomerSpotsValues(0.5f, 0.1f, 0);
    }
};

TEST_F(CustomerSpotsManagerTest, StartAsksEverySpotInOrderAndInitializeHidesEverySkin) {
    for (auto& skin : manager->customerSkins()) {
        EXPECT_FALSE(skin->IsActive());
    }
    std::set<CustomerSkinType> types;
    for (auto& skin : manager->customerSkins()) {
        types.insert(skin->customerSkinType());
    }
    // A set drops duplicates, so seven entries prove that no type appears twice.
    EXPECT_EQ(types.size(), 7u);
    manager->StartLevel();
    EXPECT_EQ(asked, (std::vector<int32_t>{0, 1, 2}));
    // The callback sends nobody, so asking alone must leave the spots empty.
    EXPECT_FALSE(manager->IsExistsAnyActiveCustomer());
}

TEST_F(CustomerSpotsManagerTest, ADelayKeepsTheSpotEmptyForItsTimeThenAsksAgain) {
    manager->SendNextCustomerBySpot(1, MakeDelay(2));
    EXPECT_FALSE(manager->IsExistsAnyActiveCustomer());
    // 38 frames of 0.05 s are 1.9 s, short of the 2 s delay; three more make 2.05 s.
    driver.Step(38);  // 1.9 s
    EXPECT_TRUE(asked.empty());
    driver.Step(3);
    EXPECT_EQ(asked, (std::vector<int32_t>{1}));
    // Another 2 s pass without a second request: a delay asks once and does not repeat.
    driver.Step(40);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(CustomerSpotsManagerTest, ANewCustomerTakesASkinNotShownElsewhere) {
    // Patience of 1 s keeps the rounds short, and each new round starts while the last figures are
    // still walking out. At most three leaving and two newly sent figures are shown when the third
    // customer comes, so one of the seven is always free.
    for (int round = 0; round < 20; ++round) {
        for (int spot = 0; spot < 3; ++spot) {
            auto* current = manager->_customerSpots[static_cast<size_t>(spot)].get();
            // Gathered before the customer is sent, because afterwards the chosen figure is shown
            // too and would count against itself.
            std::set<CustomerSkin*> shownElsewhere;
            for (auto& skin : manager->customerSkins()) {
                if (skin->IsActive()) {
                    shownElsewhere.insert(skin.get());
                }
            }
            manager->SendNextCustomerBySpot(spot, MakeCustomer(1, 1, {{"Rice"}}));
            EXPECT_EQ(shownElsewhere.count(current->customerSkin()), 0u);
        }
        // Out of patience: every customer walks away, and new ones come while they do.
        ASSERT_TRUE(driver.StepUntil([this] { return !manager->IsExistsAnyActiveCustomer(); }, 200));
    }
}

TEST_F(CustomerSpotsManagerTest, AReleasedCustomerIsRelayedThenItsSpotAsksForTheNextEntry) {
    manager->SendNextCustomerBySpot(0, MakeCustomer(30, 20, {{"Ash"}}));
    auto* spot = manager->_customerSpots[0].get();
    ASSERT_TRUE(driver.StepUntil([spot] { return spot->IsWaitingForOrders(); }, 60));
    EXPECT_TRUE(manager->IsExistsAnyActiveCustomer());
    FoodSet ash({"Ash"}, FoodState::ReadyForCustomer);
    spot->ordersManager()->OnDrop(ash);
    EXPECT_FALSE(manager->IsExistsAnyActiveCustomer());
    // Until the money is tapped the spot stays taken, even though its customer no longer counts as
    // active.
    EXPECT_TRUE(asked.empty());  // the money still lies on the spot
    spot->customerMoney()->OnMoneyClick();
    EXPECT_EQ(paid, (std::vector<int32_t>{8}));
    EXPECT_EQ(asked, (std::vector<int32_t>{0}));
}

TEST_F(CustomerSpotsManagerTest, FinishLevelReleasesEveryWaitingCustomer) {
    manager->SendNextCustomerBySpot(0, MakeCustomer(30, 20, {{"Ash"}, {"Rice"}}));
    manager->SendNextCustomerBySpot(2, MakeCustomer(30, 20, {{"Rice"}}));
    // Both customers were sent in the same frame, so waiting for the first is enough.
    ASSERT_TRUE(driver.StepUntil([this] { return manager->_customerSpots[0]->IsWaitingForOrders(); }, 60));
    manager->_customerSpots[0]->ordersManager()->OnDrop(FoodSet({"Ash"}, FoodState::ReadyForCustomer));
    manager->FinishLevel();
    EXPECT_FALSE(manager->IsExistsAnyActiveCustomer());
    // Spot 0 pays the 8 coins of its served Ash without a tap, and spot 2 reports a release worth
    // nothing. Spot 1 had no customer, so it neither pays nor asks. The requests still come at the
    // level's end, so the callback must be ready for them.
    EXPECT_EQ(paid, (std::vector<int32_t>{8, 0}));
    EXPECT_EQ(asked, (std::vector<int32_t>{0, 2}));
}

// Quick visits late in a festival run: customers leave faster than figures walk away, so at
// times every figure is shown. A new customer then takes a figure that is walking away,
// never one walking in to or standing at another spot (whose walk-in would end without the
// arrival, leaving that spot held by a customer who never orders).
TEST_F(CustomerSpotsManagerTest, WithEveryFigureShownANewCustomerTakesOneThatIsWalkingAway) {
    manager->SendNextCustomerBySpot(0, MakeCustomer(60, 20, {{"Rice"}}));
    manager->SendNextCustomerBySpot(1, MakeCustomer(60, 20, {{"Rice"}}));
    auto* quick = manager->_customerSpots[2].get();
    // A set holds a shared figure once, so two spots with the same figure make it smaller than the
    // number of active spots, for example 2 against 3.
    auto figuresAtSpotsAreTheirOwn = [this] {
        std::set<CustomerSkin*> held;
        int active = 0;
        for (auto& spot : manager->customerSpots()) {
            if (spot->HasActiveCustomer()) {
                ++active;
                held.insert(spot->customerSkin());
            }
        }
        return static_cast<int>(held.size()) == active;
    };
    bool everyFigureShown = false;
    // Spots 0 and 1 hold two figures and each pass leaves one more walking away, so the five
    // others are used up after five passes. From the sixth on, a new customer must take over a
    // leaving figure. All twelve passes last 0.6 s, so the first two customers are still walking
    // in.
    for (int i = 0; i < 12; ++i) {
        manager->SendNextCustomerBySpot(2, MakeCustomer(60, 20, {{"Rice"}}));
        EXPECT_TRUE(figuresAtSpotsAreTheirOwn()) << "customer " << i;
        quick->ReleaseCustomer();  // gone at once, the figure walks away for 2 s
        driver.Step();
        everyFigureShown = everyFigureShown || std::all_of(manager->customerSkins().begin(), manager->customerSkins().end(),
                                                           [](const Ref<CustomerSkin>& skin) { return skin->IsActive(); });
    }
    // Guards the test itself: with more figures or a faster walk-out the shortage might never
    // occur, and the checks above would pass without testing it.
    EXPECT_TRUE(everyFigureShown) << "the case this test is about";
    manager->SendNextCustomerBySpot(2, MakeCustomer(60, 20, {{"Rice"}}));
    EXPECT_TRUE(figuresAtSpotsAreTheirOwn());
    // A figure taken from a spot during its walk-in would never arrive there, so this wait would
    // run out. Its 5 s cover the 2.3 s walk-in and stay far below the 60 s of patience.
    ASSERT_TRUE(driver.StepUntil(
        [this] {
            return std::all_of(manager->customerSpots().begin(), manager->customerSpots().end(),
                               [](const Ref<CustomerSpot>& spot) { return spot->IsWaitingForOrders(); });
        },
        100))
        << "every spot's customer arrives and orders";
}

} // namespace
