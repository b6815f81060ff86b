/*
 * Plays whole customer visits on one spot, frame by frame, and checks what the spot holds and what
 * it reports. A visit starts with InitializeNextCustomer, opens its order bubble once the figure
 * has walked in, takes drops through that bubble and ends when enough orders are served, patience
 * runs out or the level finishes. After a full serving the release is reported only when the money
 * is tapped; the other endings report it at once. The helpers act on the fixture's current spot,
 * and its releases gather in one list that the tests read afterwards.
 */
#include <gtest/gtest.h>

#include "engine/Material.h"
#include "gameplay/customers/CustomerSpot.h"
#include "menu/AchievementsManager.h"
#include "menu/StageTasksManager.h"
#include "state/GameplayStaticData.h"
#include "menu/StageSceneManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "tests/support/game/ProgressReports.h"
#include "tests/gameplay/KitchenTest.h"

namespace {

using namespace engine;
using Pelmora::Models::AchievementAction;

// A copy of the values of one CustomerRelease, so a test can still read them after the signal's
// callback has returned.
struct Release {
    int32_t spot;
    bool served;
    int32_t orders;
    int32_t money;
    int32_t tip;
    int32_t xp;
};

class CustomerSpotTest : public kitchentest::KitchenTest {
protected:
    // The helpers below work on whatever this points to, so a test that makes its own spot must
    // assign it here before calling Arrive or Serve.
    CustomerSpot* spot = nullptr;
    CustomerSkin* skin = nullptr;
    std::vector<Release> releases;
    engine::Signal<const CustomerRelease&>::Connection released;

    void SetUp() override {
        KitchenTest::SetUp();
        InstallStage(Pelmora::Models::Stage::Kababi, KababiFoods());
        // Only a Lady figure is made below, so the Gentleman target is there to show that a report
        // for one figure type does not count for another.
        progressreports::CountEveryReport(Pelmora::Models::Stage::Kababi, {"Tomato", "Bread", "Ash"}, {"Lady", "Gentleman"});
        spot = MakeSpot("Spot0");
        skin = MakeSkin(CustomerSkinType::Lady);
        UseValues(0.5f, 0.1f, 0);
    }
    // The three values are static, shared by all spots, so SetUp sets them again for each test.
    // With a ratio of 0.1, 65 coins give 6.5 coins of tip before rounding; timeIncrease is the
    // patience in seconds that a served order gives back.
    void UseValues(float step, float tipRatio, float timeIncrease) {
        CustomerSpot::InitializeStaticValues(step, tipRatio, timeIncrease);
        Listen(spot);
    }
    // What the spot reports goes to `releases`.
    void Listen(CustomerSpot* s) {
        released = s->onCustomerReleased.Connect(0, [this](const CustomerRelease& r) {
            releases.push_back({r.SpotIndex, r.IsServed, r.ServedOrdersCount, r.Money, r.Tip, r.XP});
        });
    }
    // Sends the customer and waits until it stands at the spot (6 steps of 0.5 s less 0.7 s).
    void Arrive(const Pelmora::Models::Customer& customer) {
        // The 2 is the spot's index, which comes back as the SpotIndex of the release.
        spot->InitializeNextCustomer(2, customer, skin);
        ASSERT_TRUE(driver.StepUntil([this] { return spot->IsWaitingForOrders(); }, 60));
    }
    // Drops a ready dish the way a player would: the bubble is asked first whether it takes the
    // set, then given it. The order in which the foods are named does not matter.
    void Serve(std::vector<std::string> foods) {
        FoodSet set(std::move(foods), FoodState::ReadyForCustomer);
        auto* bubble = spot->ordersManager();
        ASSERT_TRUE(bubble->CanFoodSetBeDroppedHere(set));
        bubble->OnDrop(set);
    }
    // Steps by the spot's own patience clock and not by frame count. The clock adds up floats, so
    // the small margin keeps a value such as 9.8999 from costing one more tick, which would matter
    // right before the tip limit.
    void StepToElapsed(float seconds) {
        ASSERT_TRUE(driver.StepUntil([&] { return spot->elapsedSeconds() >= seconds - 0.001f; }, 2000));
    }
};

TEST_F(CustomerSpotTest, TheFigureWalksInAndTheBubbleOpensWithTheOrdersAndTheRefill) {
    // Two orders become three droppable entries, because the stage's refillable food is added
    // behind them.
    spot->InitializeNextCustomer(2, MakeCustomer(30, 20, {{"Rice", "KababKoobideh"}, {"Ash"}}), skin);
    EXPECT_TRUE(spot->HasActiveCustomer());
    EXPECT_FALSE(spot->ordersManager()->gameObject().activeSelf());
    // The walk-in lasts 2.3 s, so 45 frames of 0.05 s end just before it and the next two pass it.
    driver.Step(45);  // 2.25 s
    EXPECT_FALSE(spot->IsWaitingForOrders());
    driver.Step(2);  // 2.3 s
    EXPECT_TRUE(spot->IsWaitingForOrders());
    auto* bubble = spot->ordersManager();
    ASSERT_TRUE(bubble->gameObject().activeSelf());
    ASSERT_EQ(bubble->droppableFoodSets().size(), 3u);
    EXPECT_EQ(bubble->droppableFoodSets()[2].FoodSet.Foods, (std::vector<std::string>{"Doogh"}));
    ASSERT_NE(bubble->PictureOfEntry(0), nullptr);
    EXPECT_EQ(bubble->PictureOfEntry(0)->BaseFoodName(), "Rice");
    EXPECT_EQ(bubble->PictureOfEntry(1)->BaseFoodName(), "Ash");
    EXPECT_EQ(bubble->PictureOfEntry(0)->gameObject().GetSiblingIndex(), 0);
    EXPECT_EQ(bubble->PictureOfEntry(1)->gameObject().GetSiblingIndex(), 1);
    // The refill can be dropped on the bubble but has no picture among the orders.
    EXPECT_EQ(bubble->PictureOfEntry(2), nullptr);
}

TEST_F(CustomerSpotTest, TheTipIsTheRatioOfTheMoneyRoundedHalfToEvenWhileServedInTime) {
    struct Case {
        const char* name;
        float servedAt;
        int32_t tip;
    };
    // Two orders of 30 and 35 coins: 6.5 coins of tip round to 6.
    const Case cases[] = {{"at 9.9 s", 9.9f, 6}, {"at 10 s", 10.0f, 0}};
    // The prices are chosen so that their sum gives a tip ending in exactly one half: 30 + 35 =
    // 65, a tenth of which is 6.5. Rounding half up would give 7. The last numbers are the XP, 3 +
    // 4 = 7.
    InstallStage(Pelmora::Models::Stage::Kababi, {{"Thirty", 30, 3}, {"ThirtyFive", 35, 4}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        releases.clear();
        CustomerSpot* s = MakeSpot(std::string("Spot") + c.name, {"Thirty", "ThirtyFive"});
        spot = s;
        Listen(s);
        // The second number is the time limit for a tip, and it is exclusive: the last order
        // served at 9.9 s earns one, at 10 s it does not.
        Arrive(MakeCustomer(20, 10, {{"Thirty"}, {"ThirtyFive"}}));
        Serve({"Thirty"});
        StepToElapsed(c.servedAt);
        Serve({"ThirtyFive"});
        EXPECT_FALSE(spot->HasActiveCustomer());
        EXPECT_EQ(spot->earnedMoney(), 65);
        EXPECT_EQ(spot->earnedTip(), c.tip);
        EXPECT_TRUE(spot->customerMoney()->IsShown());
        EXPECT_EQ(spot->customerMoney()->_tip->activeSelf(), c.tip > 0);
        EXPECT_TRUE(spot->customerMoney()->_extraMoney->activeSelf());
        ASSERT_TRUE(releases.empty());  // reported only when the money is collected
        spot->customerMoney()->OnMoneyClick();
        ASSERT_EQ(releases.size(), 1u);
        EXPECT_EQ(releases[0].spot, 2);
        EXPECT_TRUE(releases[0].served);
        EXPECT_EQ(releases[0].orders, 2);
        EXPECT_EQ(releases[0].money, 65);
        EXPECT_EQ(releases[0].tip, c.tip);
        EXPECT_EQ(releases[0].xp, 7);
        EXPECT_FALSE(spot->customerMoney()->IsShown());
        // Both cases share this one figure, so it is put away before the next customer walks in
        // with it.
        skin->Disable();
    }
}

// The dish is worth 5 + 10 + 3 = 18 coins, and a tenth of that, 1.8, rounds up to 2.
TEST_F(CustomerSpotTest, ASingleFloatTipOfEighteenCoinsIsTwo) {
    Arrive(MakeCustomer(30, 20, {{"Rice", "KababKoobideh", "Tomato"}}));
    Serve({"Tomato", "Rice", "KababKoobideh"});
    EXPECT_EQ(spot->earnedMoney(), 18);
    EXPECT_EQ(spot->earnedTip(), 2);
    EXPECT_FALSE(spot->customerMoney()->_extraMoney->activeSelf());  // 18 coins: one pile
}

TEST_F(CustomerSpotTest, AServedOrderGivesPatienceBackButNotBelowZero) {
    UseValues(0.5f, 0.1f, 5);
    // Three orders, so that neither of the two drops below ends the visit and the clock can be
    // read after each.
    Arrive(MakeCustomer(30, 20, {{"Rice"}, {"Bread"}, {"Ash"}}));
    StepToElapsed(3.2f);
    Serve({"Rice"});
    // 3.2 s less the 5 s given back would be -1.8 s, which stops at 0, so a customer never gains
    // more than the full patience.
    EXPECT_FLOAT_EQ(spot->elapsedSeconds(), 0);
    StepToElapsed(7.0f);
    Serve({"Bread"});
    // Here the whole 5 s fit: 7 - 5 = 2.
    EXPECT_NEAR(spot->elapsedSeconds(), 2.0f, 0.01f);
}

TEST_F(CustomerSpotTest, PatienceRunsDownInTenthsWithMoodsCounterAndBar) {
    Arrive(MakeCustomer(20, 10, {{"Rice"}}));
    auto* text = spot->_remainedTimeText.get();
    EXPECT_EQ(text->text, "20");
    EXPECT_EQ(skin->_moodSpriteRenderer->sprite, "Happy");
    // The mood drops with each quarter of the patience, so with 20 s the changes come at 5, 10 and
    // 15 s. Each check waits until just past one of them.
    StepToElapsed(5.1f);
    EXPECT_EQ(skin->_moodSpriteRenderer->sprite, "Normal");
    EXPECT_EQ(text->text, "15");
    StepToElapsed(10.05f);
    EXPECT_EQ(skin->_moodSpriteRenderer->sprite, "Sad");
    EXPECT_EQ(text->text, "10");
    driver.Step(2);
    // The bar shows the share of patience left, about 0.495 here. The tolerance of 0.01 stands for
    // 0.2 s, enough for the tenth of a second that the two frames above may add.
    EXPECT_NEAR(spot->_timerBarFillImage->material().GetFloat(Material::FillAmount), 1 - 10.1f / 20, 0.01f);
    StepToElapsed(15.1f);
    EXPECT_EQ(skin->_moodSpriteRenderer->sprite, "Angry");
}

// An empty spot shows no patience: neither the bar nor the last figure stays behind.
TEST_F(CustomerSpotTest, ThePatienceBarAndFigureShowOnlyWhileACustomerWaits) {
    driver.Step(1);
    auto* bar = &spot->_timerBarFillImage->gameObject();
    auto* figure = &spot->_remainedTimeText->gameObject();
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FALSE(figure->activeSelf());
    Arrive(MakeCustomer(2, 1, {{"Rice"}}));
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_TRUE(figure->activeSelf());
    // 100 frames are 5 s, well over the 2 s of patience.
    ASSERT_TRUE(driver.StepUntil([this] { return !spot->HasActiveCustomer(); }, 100));
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FALSE(figure->activeSelf());
}

TEST_F(CustomerSpotTest, ACustomerOutOfPatienceWithNothingServedLeavesNoMoneyAndIsReportedAtOnce) {
    Arrive(MakeCustomer(2, 1, {{"Rice"}}));
    ASSERT_TRUE(driver.StepUntil([this] { return !spot->HasActiveCustomer(); }, 100));
    // No money lies on the spot, so there is nothing to tap and the release cannot wait for it.
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_FALSE(releases[0].served);
    EXPECT_EQ(releases[0].money, 0);
    EXPECT_FALSE(spot->customerMoney()->IsShown());
    EXPECT_FALSE(spot->ordersManager()->gameObject().activeSelf());
    EXPECT_EQ(progressreports::Achievements(AchievementAction::NotToServeCustomer), 1);
    EXPECT_EQ(progressreports::Achievements(AchievementAction::ServeCustomer), 0);
    EXPECT_EQ(progressreports::AchievementTarget("Lady"), 1);
    EXPECT_EQ(progressreports::AchievementTarget("Gentleman"), 0);
    // The figure walks out in 4 steps of 0.5 s and hides.
    driver.Step(41);
    EXPECT_FALSE(skin->IsActive());
}

TEST_F(CustomerSpotTest, AtTheLevelEndAWaitingCustomerPaysWhatWasServedAndCountsAsNotServed) {
    Arrive(MakeCustomer(30, 20, {{"KababKoobideh", "KababKoobideh", "KababKoobideh", "KababKoobideh"}, {"Ash"}}));
    // One of two orders is served: four skewers of 10 coins and 2 XP make the 40 coins and 8 XP
    // reported below.
    Serve({"KababKoobideh", "KababKoobideh", "KababKoobideh", "KababKoobideh"});
    spot->OnLevelFinished();
    EXPECT_FALSE(spot->HasActiveCustomer());
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_FALSE(releases[0].served);
    EXPECT_EQ(releases[0].orders, 1);
    EXPECT_EQ(releases[0].money, 40);
    // The order was served early, yet a visit cut short brings no tip.
    EXPECT_EQ(releases[0].tip, 0);
    EXPECT_EQ(releases[0].xp, 8);
    EXPECT_FALSE(spot->customerMoney()->IsShown());
    spot->OnLevelFinished();  // nothing more to release
    EXPECT_EQ(releases.size(), 1u);
}

TEST_F(CustomerSpotTest, EqualOrdersCloseOneEntryPerDropAndServingReportsTheTask) {
    Arrive(MakeCustomer(30, 20, {{"Bread", "Tomato"}, {"Bread", "Tomato"}, {"Ash"}}));
    auto* bubble = spot->ordersManager();
    Serve({"Tomato", "Bread"});
    // Two entries match the drop, and only the first open one closes, so each dish pays for one
    // order.
    EXPECT_FALSE(bubble->droppableFoodSets()[0].IsStillDroppable);
    EXPECT_TRUE(bubble->droppableFoodSets()[1].IsStillDroppable);
    EXPECT_FALSE(bubble->PictureOfEntry(0)->IsActive());
    EXPECT_TRUE(bubble->PictureOfEntry(1)->IsActive());
    Serve({"Bread", "Tomato"});
    EXPECT_FALSE(bubble->droppableFoodSets()[1].IsStillDroppable);
    EXPECT_FALSE(bubble->CanFoodSetBeDroppedHere(FoodSet({"Bread", "Tomato"}, FoodState::ReadyForCustomer)));
    // Ash is still open, but the bubble takes food only in the ReadyForCustomer state.
    EXPECT_FALSE(bubble->CanFoodSetBeDroppedHere(FoodSet({"Ash"}, FoodState::Cooked)));
    // The task counts served orders, not foods: two drops of two foods each give 2. The targets
    // count each food of a served order.
    EXPECT_EQ(progressreports::Tasks(Pelmora::Models::Stage::Kababi, Pelmora::Models::TaskAction::ServeFood), 2);
    EXPECT_EQ(progressreports::TaskTarget(Pelmora::Models::Stage::Kababi, "Tomato"), 2);
    EXPECT_EQ(progressreports::TaskTarget(Pelmora::Models::Stage::Kababi, "Bread"), 2);
    EXPECT_EQ(progressreports::TaskTarget(Pelmora::Models::Stage::Kababi, "Ash"), 0);
}

TEST_F(CustomerSpotTest, RefillPortionsNeverCloseAndCountAsServedOrders) {
    Arrive(MakeCustomer(30, 20, {{"Rice"}, {"Bread"}, {"Ash"}}));
    Serve({"Rice"});
    // The visit ends when as many orders are served as the customer came with. Two portions of the
    // refill therefore stand in for Bread and Ash, and the third drop completes the visit with 13
    // coins.
    Serve({"Doogh"});
    EXPECT_TRUE(spot->HasActiveCustomer());
    Serve({"Doogh"});
    EXPECT_FALSE(spot->HasActiveCustomer());
    EXPECT_TRUE(spot->IsCustomerAllOrdersServed());
    EXPECT_EQ(spot->earnedMoney(), 5 + 4 + 4);
    EXPECT_EQ(spot->earnedTip(), 1);  // 1.3 rounds to 1
}

// Before the level that unlocks the stage's refillable food, the food has no price: no
// customer takes it then (a customer served with it alone would leave unpaid and count as
// not served). From that level on it is taken and paid like any order.
TEST_F(CustomerSpotTest, TheRefillIsTakenAndPaidOnlyOnceTheLevelHasIt) {
    struct Case {
        const char* name;
        int levelsWon;
        bool taken;
    };
    const Case cases[] = {{"the first level, before the drink", 0, false}, {"the level that unlocks it", 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pelmora::Models::UpgradesConfig config = *StageSceneManager::UpgradesConfig;
        for (auto& food : config.Food) {
            food.StageLevelToUnlock = food.Name == "Doogh" ? 4 : 1;
        }
        // The tables are built from the config and the won levels, so both must be set before
        // Initialize. Three won levels make the fourth the one played, which is where Doogh
        // unlocks; with none won it is the first.
        StageSceneManager::UpgradesConfig = config;
        StageSceneManager::StageData()->LevelsStars = std::vector<int32_t>(static_cast<size_t>(c.levelsWon), 3);
        GameplayStaticData::Initialize(GameplaySceneInitializer::PlayedStageContext());
        releases.clear();
        Arrive(MakeCustomer(30, 20, {{"Rice"}}));
        FoodSet cup({"Doogh"}, FoodState::ReadyForCustomer);
        auto* bubble = spot->ordersManager();
        EXPECT_EQ(bubble->droppableFoodSets().size(), c.taken ? 2u : 1u);
        if (!c.taken) {
            EXPECT_FALSE(bubble->CanFoodSetBeDroppedHere(cup));
            // Ends the visit by hand, since the customer would otherwise wait out 30 s. The figure
            // must be gone before the next case uses it again.
            spot->ReleaseCustomer();
            driver.StepSeconds(5);  // the figure walks out
            continue;
        }
        ASSERT_TRUE(bubble->CanFoodSetBeDroppedHere(cup));
        bubble->OnDrop(cup);
        // The only order was Rice, and one cup fills its place, so the visit ends fully served.
        EXPECT_FALSE(spot->HasActiveCustomer());
        EXPECT_TRUE(spot->IsCustomerAllOrdersServed());
        EXPECT_EQ(spot->earnedMoney(), 4);
        spot->customerMoney()->OnMoneyClick();
        ASSERT_EQ(releases.size(), 1u);
        EXPECT_TRUE(releases[0].served);
        EXPECT_EQ(releases[0].orders, 1);
        EXPECT_EQ(releases[0].money, 4);
        EXPECT_EQ(releases[0].xp, 1);
    }
}

} // namespace
