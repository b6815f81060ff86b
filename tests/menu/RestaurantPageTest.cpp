/*
 * Drives the Tarvashi restaurant page through its cells: an upgrade is bought with coins, runs
 * against engine::Clock, and ends either when its time has passed or when gems pay for the rest.
 * The tests move that clock by hand and then step frames, because a cell reacts to a passed end
 * time while frames run. Each outcome is checked in several places that must agree: the cell's
 * widgets, the stored stage item, the queued actions, the pending notification and the aggregated
 * stats. The second test leaves the page and comes back, so the end time has to survive the loss
 * of the cell that started it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Models/SkipRestaurantItemUpgradeDuration.h"
#include "Models/UpgradeRestaurantItem.h"
#include "engine/Animator.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "menu/RestaurantItemInfoPopup.h"
#include "menu/RestaurantItemsManager.h"
#include "menu/StageSceneManager.h"
#include "shell/DialogPopup.h"
#include "shell/InGameNotificationManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "tests/menu/MenuTest.h"

namespace M = Pelmora::Models;
using namespace std::chrono_literals;

namespace {

// The helpers depend on a call order: StartPlayer, LoadMenu, then OpenRestaurant, after which Cell
// can search the page and Owned can search the store.
class RestaurantPageTest : public MenuTest {
protected:
    // Returns void because a fatal gtest assertion can be used only in a void function. The frames
    // stepped after the tab click come before the check that the page's manager exists.
    void OpenRestaurant() {
        OpenStage("Tarvashi");
        Click("KitchenPopup", "RestaurantTab");
        driver.Step(3);
        ASSERT_NE(RestaurantItemsManager::Instance, nullptr);
    }
    // The pointer belongs to the page's own list, so it must be fetched again after the stage is
    // left and reopened. Null means that the page has no cell with that name.
    static RestaurantItem* Cell(const std::string& name) {
        for (auto& cell : RestaurantItemsManager::Instance->_restaurantItems) {
            if (cell->ItemName() == name) return cell.get();
        }
        return nullptr;
    }
    // Reads the player's stored items, not the page. Tarvashi has to be unlocked, since its data
    // is dereferenced without a check; null means that the item has not been bought yet.
    static const M::StageItem* Owned(const std::string& name) {
        for (const auto& item : *GameplayProgressManager::GetUnlockedStageData(M::Stage::Tarvashi)->StageItems) {
            if (item.Name == name) return &item;
        }
        return nullptr;
    }
};

TEST_F(RestaurantPageTest, AnUpgradeRunsOnTheClockIsWaitedOutOrSkippedForGemsAndCountsOnce) {
    StartPlayer(1000, 10);
    LoadMenu();
    OpenRestaurant();
    RestaurantItem* chairs = Cell("Chairs");
    ASSERT_NE(chairs, nullptr);
    EXPECT_TRUE(chairs->_upgradeButton->activeSelf());
    EXPECT_EQ(chairs->_upgradeCoinText->text, "200");
    EXPECT_FALSE(chairs->_skipButton->activeSelf());
    // Not bought yet: the first level's picture, faded; what the chairs are for, under them.
    ASSERT_TRUE(chairs->_upgradesUI[0]->gameObject().activeSelf());
    EXPECT_EQ(chairs->_upgradesUI[0]->sprite, "ChairsLevel1");
    EXPECT_LT(chairs->_upgradesUI[0]->color.a, 1);
    const auto* description = chairs->_descriptionRectTransform->gameObject().FindChild("Text");
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->GetComponent<engine::Text>()->text, "صندلی بیشتر، مشتری بیشتر");
    // The same handler toggles the description: the first call enlarges it to 1.5, the second
    // brings it back to 1.
    chairs->OnUpgradeUIClick();
    EXPECT_FLOAT_EQ(chairs->_descriptionRectTransform->transform().localScale.x, 1.5f);
    chairs->OnUpgradeUIClick();
    EXPECT_FLOAT_EQ(chairs->_descriptionRectTransform->transform().localScale.x, 1);

    // Bought: 5 minutes on the clock.
    const int xp = XP();
    Click(chairs->_upgradeButton.get());
    EXPECT_EQ(Coin(), 800);
    EXPECT_EQ(XP(), xp + 15);
    ASSERT_EQ(Queued(M::UpgradeRestaurantItem::Key), 1);
    ASSERT_NE(Owned("Chairs"), nullptr);
    // The stored level is already 1 when the upgrade starts, whereas the cell's currentLevel turns
    // 1 after the time has run out. Code that reads the store must therefore look at the end time
    // too.
    EXPECT_EQ(Owned("Chairs")->Level, 1);
    // The expected end goes through the store's own formatter, so the check does not depend on how
    // the text is laid out.
    EXPECT_EQ(Owned("Chairs")->UpgradeTimeString, GameplayProgressManager::ToDateTimeText(engine::Clock::UtcNow() + 5min));
    EXPECT_TRUE(chairs->IsUpgrading());
    EXPECT_FALSE(chairs->_upgradeButton->activeSelf());
    EXPECT_TRUE(chairs->_skipButton->activeSelf());
    EXPECT_TRUE(InGameNotificationManager::IsPending("TarvashiChairs"));
    driver.Step(3);
    EXPECT_EQ(chairs->_skipGemText->text, "2");
    // A copy, taken while the upgrade runs. The later comparison with ExtraCustomers + 1 thus
    // shows that the bonus comes with the end of the upgrade and not with the purchase.
    const auto before = StageSceneManager::PlayerRestaurantItemsAggregatedStats;
    // The bullet of the running upgrade pulses while it runs.
    engine::Image& running = *chairs->_upgradesBullets[0];
    auto* pulse = running.GetComponent<engine::Animator>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(running.gameObject().activeSelf());
    EXPECT_TRUE(pulse->enabled());
    EXPECT_TRUE(pulse->IsInState(RestaurantItem::BulletUpgradingState));
    std::vector<float> sizes;
    // Twelve samples 0.075 s apart cover 0.9 s of the pulse. Comparing the largest and smallest
    // size avoids relying on the phase in which the sampling starts.
    for (int i = 0; i < 12; ++i) {
        driver.StepSeconds(0.075f);
        sizes.push_back(running.transform().localScale.x);
    }
    EXPECT_GT(*std::max_element(sizes.begin(), sizes.end()), 1.2f);
    EXPECT_LT(*std::min_element(sizes.begin(), sizes.end()), 1.1f);
    EXPECT_FALSE(chairs->_upgradesBullets[1]->gameObject().activeSelf());

    // Waited out.
    engine::Clock::Advance(5min + 1s);
    driver.StepSeconds(1.5f);
    EXPECT_FALSE(chairs->IsUpgrading());
    EXPECT_EQ(chairs->currentLevel(), 1);
    // The bullet stands still, white at its own size; the picture is level 1's, in full.
    EXPECT_FALSE(pulse->enabled());
    EXPECT_EQ(running.color, engine::Color::White());
    EXPECT_FLOAT_EQ(running.transform().localScale.x, 1);
    ASSERT_TRUE(chairs->_upgradesUI[0]->gameObject().activeSelf());
    EXPECT_EQ(chairs->_upgradesUI[0]->sprite, "ChairsLevel1");
    EXPECT_EQ(chairs->_upgradesUI[0]->color, engine::Color::White());
    EXPECT_EQ(StageSceneManager::PlayerRestaurantItemsAggregatedStats.ExtraCustomers, before.ExtraCustomers + 1);
    EXPECT_EQ(chairs->_upgradeCoinText->text, "400");

    // The next one, 30 minutes: the price falls with the time left and is charged as shown.
    Click(chairs->_upgradeButton.get());
    // 800 coins were left after the first level, and the 400 shown on the button leave 400.
    EXPECT_EQ(Coin(), 400);
    engine::Clock::Advance(20min);
    driver.Step(2);
    EXPECT_EQ(chairs->SkipPrice(), 4) << "10 minutes left";
    EXPECT_EQ(chairs->_skipGemText->text, "4");
    // Read right before the skip, because level 2 improves Time by 2, while level 1 added a
    // customer.
    const auto timeBefore = StageSceneManager::PlayerRestaurantItemsAggregatedStats.Time;
    Click(chairs->_skipButton.get());
    // 10 gems less the 4 shown leave 6, and the queued action carries the same 4, so the label,
    // the charge and the record agree.
    EXPECT_EQ(Gem(), 6);
    ASSERT_EQ(Queued(M::SkipRestaurantItemUpgradeDuration::Key), 1);
    // The cast relies on the key: the assertion above guarantees that an action with this key is
    // in the queue.
    EXPECT_EQ(static_cast<const M::SkipRestaurantItemUpgradeDuration*>(LastQueued(M::SkipRestaurantItemUpgradeDuration::Key))->GemAmount, 4);
    EXPECT_EQ(chairs->currentLevel(), 2);
    // The pictures are indexed from 0, so level 2 is at index 1, and level 1's picture has to be
    // hidden when it appears.
    EXPECT_EQ(chairs->_upgradesUI[1]->sprite, "ChairsLevel2");
    EXPECT_TRUE(chairs->_upgradesUI[1]->gameObject().activeSelf());
    EXPECT_FALSE(chairs->_upgradesUI[0]->gameObject().activeSelf());
    // The notification was scheduled for the original end; left pending, it would announce an
    // upgrade that has already finished.
    EXPECT_FALSE(InGameNotificationManager::IsPending("TarvashiChairs"));
    EXPECT_FLOAT_EQ(StageSceneManager::PlayerRestaurantItemsAggregatedStats.Time, timeBefore + 2);
    // The old end passes: nothing counts twice.
    engine::Clock::Advance(11min);
    driver.StepSeconds(1.5f);
    EXPECT_EQ(chairs->currentLevel(), 2);
    EXPECT_FLOAT_EQ(StageSceneManager::PlayerRestaurantItemsAggregatedStats.Time, timeBefore + 2);
    Click(chairs->_skipButton.get());  // hidden and idle: no charge
    EXPECT_EQ(Gem(), 6);
    EXPECT_EQ(Queued(M::SkipRestaurantItemUpgradeDuration::Key), 1);
}

TEST_F(RestaurantPageTest, ARunningUpgradeKeepsItsEndAcrossVisitsAndASkipNeedsTheGems) {
    StartPlayer(1000, 1);
    LoadMenu();
    OpenRestaurant();
    RestaurantItem* plants = Cell("Plants");
    ASSERT_NE(plants, nullptr);
    Click(plants->_upgradeButton.get());
    engine::Clock::Advance(2min + 1s);  // 2:59 left
    EXPECT_EQ(plants->SkipPrice(), 1);
    // Kept by value, since the cell it comes from goes away with the stage scene.
    const auto end = plants->upgradeEndTime();

    BackToMenu();
    OpenRestaurant();
    // Leaving the stage unloaded its scene, so the earlier pointer must not be used; the reopened
    // page has built new cells.
    plants = Cell("Plants");
    ASSERT_NE(plants, nullptr);
    EXPECT_TRUE(plants->IsUpgrading());
    EXPECT_EQ(plants->currentLevel(), 0) << "level 1 shows once it has finished";
    // duration_cast truncates toward zero, so a difference of less than a second in either
    // direction passes, while a restarted 5-minute timer would differ by about two minutes.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(plants->upgradeEndTime() - end).count(), 0);

    // The info popup: the bars never divide by zero, and a running upgrade has no button.
    RestaurantItemsManager::Instance->OpenInfoPopup(plants);
    auto* info = RestaurantItemsManager::Instance->_restaurantItemInfoPopup.get();
    ASSERT_TRUE(info->_popup->IsActive());
    EXPECT_FALSE(info->_upgradeButton->activeSelf());
    // With floats 0/0 would give NaN, which no bar can show; an item whose maximum is zero gets an
    // empty bar instead.
    EXPECT_FLOAT_EQ(RestaurantItemInfoPopup::Fill(0, 0), 0.0f);
    // The popup is closed and given 30 frames to go before the cells are used again.
    info->_popup->DisablePopup();
    driver.Step(30);

    // 5 minutes left on another one cost 2 gems; with 1 gem the dialog shows and nothing changes.
    RestaurantItem* chairs = Cell("Chairs");
    Click(chairs->_upgradeButton.get());
    Click(chairs->_skipButton.get());
    EXPECT_TRUE(DialogPopup::Instance->IsActive());
    EXPECT_TRUE(chairs->IsUpgrading());
    EXPECT_EQ(Gem(), 1);
    // The refusal has to come before any change: an action queued here would record a skip that
    // was not paid for.
    EXPECT_EQ(Queued(M::SkipRestaurantItemUpgradeDuration::Key), 0);
}

} // namespace
