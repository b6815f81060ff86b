/*
 * Checks rewarded ads from the sorted network list through loading, showing and reporting to the
 * reward itself. The fake ad networks are scripted to fill, fail or close early, and the fixture's
 * server answers the reports. A reward is due when the ad is watched to its end and an answer of
 * the expected type comes back, so the tests look at both sides: what was reported, and what the
 * player owns, holds or has queued. Ads load and play over frames and answers arrive in real time,
 * hence the mix of driver.Step and PumpUntil.
 */
#include <gtest/gtest.h>

#include "Models/SkipRestaurantItemUpgradeDuration.h"
#include "Models/GetInMenuAdRewardResponse.h"
#include "Models/UpgradeKitchenItem.h"
#include "Models/UpgradeKitchenItemWithAdResponse.h"
#include "engine/SceneManager.h"
#include "state/GameplayActionsManager.h"
#include "Networking/ServerManager.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "engine/Text.h"
#include "menu/KitchenPopupManager.h"
#include "menu/RestaurantItemsManager.h"
#include "platform/AdMob.h"
#include "platform/Adivery.h"
#include "platform/TapsellPlus.h"
#include "scenes/UiBuilder.h"
#include "shop/AdNetworksInit.h"
#include "shop/RewardedAdManager.h"
#include "state/GameplayProgressManager.h"
#include "tests/ads/AdsTest.h"

namespace M = Pelmora::Models;
using platform::AdLoadOutcome;
using platform::AdShowOutcome;

namespace {

// Zero stands for three cases alike: the stage isn't unlocked, it has no item list, or the item
// isn't in it.
int32_t Owned(const std::string& name) {
    auto* data = GameplayProgressManager::GetUnlockedStageData(M::Stage::Tarvashi);
    if (!data || !data->StageItems) return 0;
    for (const auto& item : *data->StageItems) {
        if (item.Name == name) return item.Level;
    }
    return 0;
}

// Keeps the order of the list, which is the order in which the networks are asked for an ad.
std::vector<M::AdNetwork> NetworksOf(M::AdPlacement placement) {
    std::vector<M::AdNetwork> networks;
    for (const auto& p : RewardedAdManager::Placements()) {
        if (p->AdPlacement() == placement) networks.push_back(p->AdNetwork());
    }
    return networks;
}

class RewardedAdsTest : public AdsTest {
protected:
    // The kitchen page of Tarvashi, the deep fryer (its next upgrade may be had for an ad) selected.
    void OpenKitchen() {
        OpenStage("Tarvashi");
        ASSERT_NE(KitchenPopupManager::Instance, nullptr);
        ASSERT_EQ(KitchenPopupManager::Instance->currentlySelectedItem()->ItemName(), "DeepFryer");
        ASSERT_TRUE(KitchenPopupManager::Instance->_freeUpgradeGroup->activeSelf()) << "online: the ad offer";
    }
    // Just starts the show. The reward comes later, while the test steps or pumps.
    void WatchKitchenAd() {
        Click(Find("KitchenPopup", "UpgradeWithAdButton"));
    }
};

TEST_F(RewardedAdsTest, TheServersOrderDropsMissingNetworksAndKeepsEachNetworksEntriesInOrder) {
    state->order = {M::AdNetwork::Admob, M::AdNetwork::Tapsell};
    StartPlayer(0, 0);
    LoginWithMenu();
    EXPECT_EQ(AdNetworksInit::AdNetworksInOrder, state->order);
    // Two networks times four placements; with Adivery left out of the order, its four entries are
    // gone.
    ASSERT_EQ(RewardedAdManager::Placements().size(), 8u);
    const std::vector<M::AdPlacement> order{M::AdPlacement::InMenu, M::AdPlacement::SkipRestaurantItemUpgradeDuration,
                                            M::AdPlacement::UpgradeKitchenItem, M::AdPlacement::AfterWinLevel};
    // The entries are grouped by network, with the placements in the same order inside each group.
    // Entry 5, for example, is Tapsell with order[1], the restaurant skip.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(RewardedAdManager::Placements()[i]->AdNetwork(), i < 4 ? M::AdNetwork::Admob : M::AdNetwork::Tapsell) << i;
        EXPECT_EQ(RewardedAdManager::Placements()[i]->AdPlacement(), order[i % 4]) << i;
    }
    // The three networks were started anyway.
    EXPECT_GE(platform::admob::MobileAds::InitializeCount(), 1);
    EXPECT_TRUE(platform::tapsellplus::TapsellPlus::GdprConsent());
    EXPECT_EQ(platform::adivery::Adivery::AppId(), AdSettings::AdiveryAppId);

    // The four AdMob entries share one unit but load their own ads.
    for (M::AdPlacement placement : order) RewardedAdManager::RequestRewardedAd(placement);
    RewardedAdManager::RequestRewardedAd(M::AdPlacement::InMenu);  // already loading: no second load
    driver.Step(2);
    // The count is per unit, and the unit is shared, so it adds up the loads of all four
    // placements. Five would mean that the repeated InMenu request had loaded again.
    EXPECT_EQ(platform::admob::Network().LoadCount(AdSettings::AdmobRewardedAdUnitId), 4);
    for (M::AdPlacement placement : order) EXPECT_TRUE(RewardedAdManager::IsAdReady(placement));
    EXPECT_EQ(platform::adivery::Network().LoadCount(), 0) << "Adivery is not used";
}

TEST_F(RewardedAdsTest, AListLeftEmptyByTheSortIsBuiltAgainAtTheNextMenuAndAFilledOneLivesOn) {
    state->order = {};  // the first login names no network
    StartPlayer(0, 0);
    LoginWithMenu();
    // LoginWithMenu waits for IsSorted, so an empty list counts as sorted too; size and sorted
    // flag have to be checked separately.
    EXPECT_TRUE(RewardedAdManager::Placements().empty());
    // A later login answer names AdMob: the list waits for the next start of its manager.
    state->order = {M::AdNetwork::Admob};
    // Called directly, in place of a second login. It takes the new order but leaves the list as
    // it was.
    AdNetworksInit::Initialize(state->order);
    EXPECT_TRUE(RewardedAdManager::Placements().empty());

    engine::SceneManager::LoadSceneNow("MenuWithNetwork");
    driver.Step(2);  // the new manager starts
    ASSERT_TRUE(PumpUntil([] { return RewardedAdManager::IsSorted(); }));
    // One network times four placements.
    ASSERT_EQ(RewardedAdManager::Placements().size(), 4u);
    for (const auto& p : RewardedAdManager::Placements()) EXPECT_EQ(p->AdNetwork(), M::AdNetwork::Admob);

    // Filled, it lives for the process: the next menu keeps the same slots.
    const auto first = RewardedAdManager::Placements().front();
    state->order = {M::AdNetwork::Tapsell};
    AdNetworksInit::Initialize(state->order);
    engine::SceneManager::LoadSceneNow("MenuWithNetwork");
    driver.Step(5);
    ASSERT_EQ(RewardedAdManager::Placements().size(), 4u);
    // Compares the slots themselves: a list rebuilt for AdMob would have the same size, and one
    // rebuilt for Tapsell would too.
    EXPECT_EQ(RewardedAdManager::Placements().front(), first);
}

TEST_F(RewardedAdsTest, AKitchenAdWatchedToTheEndUpgradesOnlyOnTheServersAnswer) {
    StartPlayer(0, 0);
    LoginWithMenu();
    OpenKitchen();
    driver.Step(2);  // the preload of the page's first item
    ASSERT_TRUE(RewardedAdManager::IsAdReady(M::AdPlacement::UpgradeKitchenItem));

    // Half a second is longer than the three frames stepped below, so the check for "still plays"
    // falls inside the ad.
    platform::admob::Network().SetAdSeconds(0.5f);
    WatchKitchenAd();
    driver.Step(3);
    EXPECT_EQ(Owned("DeepFryer"), 0) << "the ad still plays";
    ASSERT_TRUE(PumpUntil([] { return Owned("DeepFryer") == 1; }));
    ASSERT_EQ(WatchAdRequests().size(), 1u);
    EXPECT_EQ(WatchAdRequests()[0].AdNetwork, M::AdNetwork::Admob);
    EXPECT_EQ(WatchAdRequests()[0].AdPlacement, M::AdPlacement::UpgradeKitchenItem);
    // The upgrade is queued as a gameplay action as well as applied locally, and both must happen
    // once.
    ASSERT_EQ(Queued(M::UpgradeKitchenItem::Key), 1);
    EXPECT_EQ(Coin(), 0) << "no price taken";
    driver.Step(30);
    EXPECT_EQ(Owned("DeepFryer"), 1) << "granted once";
    EXPECT_EQ(Queued(M::UpgradeKitchenItem::Key), 1);
    // AdMob loads the next ad of the slot right after the show.
    EXPECT_EQ(platform::admob::Network().LoadCount(AdSettings::AdmobRewardedAdUnitId), 2);
}

TEST_F(RewardedAdsTest, AnAdsAnswerForAnotherItemKeepsThePlayersSelectionAndTheNextUpgradeIsTheirs) {
    // The ad upgrade takes no coins, as the test above shows with an empty wallet; these are for
    // the bread bought at the end.
    StartPlayer(1000, 0);
    LoginWithMenu();
    OpenKitchen();
    driver.Step(2);
    ASSERT_TRUE(RewardedAdManager::IsAdReady(M::AdPlacement::UpgradeKitchenItem));
    platform::admob::Network().SetAdSeconds(0.5f);
    WatchKitchenAd();
    // While the fryer's ad plays, the player picks the bread.
    Click(Find("KitchenPopup", "Bread"));
    auto* page = KitchenPopupManager::Instance;
    ASSERT_EQ(page->currentlySelectedItem()->ItemName(), "Bread");
    // Remembered before the answer comes, so that a picture swapped by the fryer's upgrade would
    // be noticed.
    const std::string breadPicture = page->_itemImage->sprite;
    // The fryer's level changes although the bread is selected: the reward belongs to the item the
    // ad was started for, not to the current selection.
    ASSERT_TRUE(PumpUntil([] { return Owned("DeepFryer") == 1; }));
    driver.Step(2);

    EXPECT_EQ(page->currentlySelectedItem()->ItemName(), "Bread");
    EXPECT_EQ(page->_itemImage->sprite, breadPicture);
    EXPECT_TRUE(page->_priceStat->gameObject().activeSelf()) << "the bread's price row, not the fryer's stats";
    EXPECT_FALSE(page->_prepTimeStat->gameObject().activeSelf());
    EXPECT_TRUE(Find("KitchenPopup", "Bread")->FindChild("Unlocked")->FindChild("Selected")->activeSelf());
    EXPECT_FALSE(Find("KitchenPopup", "DeepFryer")->FindChild("Unlocked")->FindChild("Selected")->activeSelf());

    // The next tap on Upgrade buys what the player sees.
    Click(Find("KitchenPopup", "UpgradeButton"));
    // Bread goes up by the paid upgrade while the fryer stays at 1; had the answer moved the
    // selection back, the fryer would have been bought instead.
    EXPECT_EQ(Owned("Bread"), 1);
    EXPECT_EQ(Owned("DeepFryer"), 1);
}

TEST_F(RewardedAdsTest, AnAdClosedEarlyOrAnsweredWithAnotherTypeGrantsNothing) {
    // The reports field is how many watched ads the server should hear of in that case. An ad
    // closed early isn't reported; one played to its end is, even though its answer is then
    // refused.
    struct Case {
        const char* name;
        AdShowOutcome outcome;
        bool wrongReplyType;
        size_t reports;
    };
    const Case cases[] = {{"closed early", AdShowOutcome::ClosedEarly, false, 0},
                          {"answered with another placement's type", AdShowOutcome::Complete, true, 1}};
    StartPlayer(0, 0);
    LoginWithMenu();
    OpenKitchen();
    driver.Step(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run in one session and the server keeps its frames, so the check is on the
        // difference.
        const size_t before = WatchAdRequests().size();
        state->wrongReplyType = c.wrongReplyType;
        // Has to be set before the click, since it decides how the next show ends.
        platform::admob::Network().ScriptShow(c.outcome);
        ASSERT_TRUE(RewardedAdManager::IsAdReady(M::AdPlacement::UpgradeKitchenItem));
        WatchKitchenAd();
        // Long enough for an answer to have come and been handled.
        PumpFor(std::chrono::milliseconds(300));
        EXPECT_EQ(WatchAdRequests().size(), before + c.reports);
        EXPECT_EQ(Owned("DeepFryer"), 0);
        EXPECT_EQ(Queued(M::UpgradeKitchenItem::Key), 0);
        if (!c.wrongReplyType) {
            EXPECT_TRUE(ServerManager::IsConnectedToServer()) << "the connection goes on";
        }
        driver.Step(3);  // the next ad loads
    }
}

TEST_F(RewardedAdsTest, WithoutFillTheNextNetworkInOrderIsAskedThenTheNoAdDialogShows) {
    state->order = {M::AdNetwork::Admob, M::AdNetwork::Tapsell, M::AdNetwork::Adivery};
    StartPlayer(0, 0);
    LoginWithMenu();
    // Set after the login but before the kitchen opens, because opening it triggers the preload
    // these outcomes are meant for.
    platform::admob::Network().SetDefaultLoad(AdLoadOutcome::NoFill);
    platform::adivery::Network().SetDefaultLoad(AdLoadOutcome::NoFill);
    OpenKitchen();
    driver.Step(3);
    EXPECT_EQ(NetworksOf(M::AdPlacement::UpgradeKitchenItem),
              (std::vector<M::AdNetwork>{M::AdNetwork::Admob, M::AdNetwork::Tapsell, M::AdNetwork::Adivery}));
    // The zone at index 2 is the one the kitchen slot loads from. One load has succeeded there,
    // which the next step relies on.
    ASSERT_TRUE(platform::tapsellplus::Network().LoadCount(AdSettings::TapsellZoneIds[2]) == 1);
    // From now on Tapsell Plus has no fill either.
    platform::tapsellplus::Network().SetDefaultLoad(AdLoadOutcome::NoFill);

    // AdMob has none: Tapsell Plus plays the one it loaded, and the report names Tapsell.
    WatchKitchenAd();
    ASSERT_TRUE(PumpUntil([] { return Owned("DeepFryer") == 1; }));
    ASSERT_EQ(WatchAdRequests().size(), 1u);
    EXPECT_EQ(WatchAdRequests()[0].AdNetwork, M::AdNetwork::Tapsell);
    EXPECT_EQ(platform::admob::Network().ShowCount(), 0);
    EXPECT_EQ(platform::tapsellplus::Network().ShowCount(), 1);
    driver.Step(10);
    // The first load plus three without fill makes four. Ten frames leave room for a further
    // request, which would raise the count.
    EXPECT_EQ(platform::tapsellplus::Network().LoadCount(AdSettings::TapsellZoneIds[2]), 1 + 3)
        << "after the show: three requests in a row, then it stops";

    // No network has an ad: each is tried in order, then the dialog; nothing is reported.
    const size_t logBefore = LogTexts().size();
    // Called directly, without the button, and with a callback that fails the test if a reward
    // arrives.
    RewardedAdManager::ShowRewardedAd<M::UpgradeKitchenItemWithAdResponse>(
        M::AdPlacement::UpgradeKitchenItem, [](const M::UpgradeKitchenItemWithAdResponse&) { ADD_FAILURE() << "rewarded"; });
    driver.Step(5);
    std::vector<std::string> shows;
    const auto log = LogTexts();
    // The attempts leave no trace in the show counts, so their order is read from the log. A
    // network asked twice would appear twice in the list.
    for (size_t i = logBefore; i < log.size(); ++i) {
        for (const char* show : {"UpgradeKitchenItem Admob RewardedAd Show", "UpgradeKitchenItem Tapsell RewardedAd Show",
                                 "UpgradeKitchenItem Adivery RewardedAd Show"}) {
            if (log[i].find(show) != std::string::npos) shows.push_back(show);
        }
    }
    EXPECT_EQ(shows, (std::vector<std::string>{"UpgradeKitchenItem Admob RewardedAd Show",
                                               "UpgradeKitchenItem Tapsell RewardedAd Show",
                                               "UpgradeKitchenItem Adivery RewardedAd Show"}));
    EXPECT_TRUE(DialogShows(RewardedAdManager::NoAdTitleKey));
    // Still the single report and level from the Tapsell ad.
    EXPECT_EQ(WatchAdRequests().size(), 1u);
    EXPECT_EQ(Owned("DeepFryer"), 1);
}

TEST_F(RewardedAdsTest, NoAdIsShownWithoutAConnectionAndTheCloseCallbackRuns) {
    StartPlayer(0, 0);
    // No login: never connected.
    bool closed = false;
    RewardedAdManager::ShowRewardedAd<M::UpgradeKitchenItemWithAdResponse>(
        M::AdPlacement::UpgradeKitchenItem, [](const M::UpgradeKitchenItemWithAdResponse&) { ADD_FAILURE(); },
        [&closed] { closed = true; });
    // Checked without stepping a frame: with no connection the close callback runs before
    // ShowRewardedAd returns.
    EXPECT_TRUE(closed);
    EXPECT_EQ(platform::admob::Network().ShowCount() + platform::tapsellplus::Network().ShowCount() +
                  platform::adivery::Network().ShowCount(),
              0);
    // A missing connection is told apart from a missing ad, so the dialog for the latter stays
    // away.
    EXPECT_FALSE(DialogShows(RewardedAdManager::NoAdTitleKey));
}

TEST_F(RewardedAdsTest, ARestaurantSkipByAdFinishesTheUpgradeAndTakesTheServersWordOnTheNextSkip) {
    // The two flags differ on purpose: the login says true and the ad's answer says false, so the
    // change seen at the end can come from the answer.
    state->player.CanSkipRestaurantItemUpgradeWithAd = true;
    state->canSkipNext = false;
    StartPlayer(1000, 0);
    LoginWithMenu();
    EXPECT_TRUE(RestaurantItemsManager::CanSkipRestaurantItemUpgradeWithAd) << "from the login";
    OpenStage("Tarvashi");
    Click(Find("KitchenPopup", "RestaurantTab"));
    driver.Step(3);
    ASSERT_NE(RestaurantItemsManager::Instance, nullptr);
    // A borrowed pointer; the manager's list owns the cell, and the menu scene isn't loaded again
    // while it is in use.
    RestaurantItem* chairs = nullptr;
    for (auto& cell : RestaurantItemsManager::Instance->_restaurantItems) {
        if (cell->ItemName() == "Chairs") chairs = cell.get();
    }
    ASSERT_NE(chairs, nullptr);
    Click(chairs->_upgradeButton.get());
    // Unlike kitchen items, this upgrade takes time, and the skip button matters while it runs.
    ASSERT_TRUE(chairs->IsUpgrading());
    driver.Step(3);
    // The button has a face of its own for a skip by ad, shown here because the login allowed it.
    ASSERT_TRUE(chairs->_skipAdFace->activeSelf());
    ASSERT_TRUE(RewardedAdManager::IsAdReady(M::AdPlacement::SkipRestaurantItemUpgradeDuration));

    Click(chairs->_skipButton.get());
    ASSERT_TRUE(PumpUntil([chairs] { return !chairs->IsUpgrading(); }));
    EXPECT_EQ(chairs->currentLevel(), 1);
    ASSERT_EQ(Queued(M::SkipRestaurantItemUpgradeDuration::Key), 1);
    auto* skip = static_cast<const M::SkipRestaurantItemUpgradeDuration*>(nullptr);
    for (const auto& a : GameplayActionsManager::GameplayActions()) {
        // The key is checked before the cast, because static_cast itself wouldn't notice an action
        // of another type. One such action is queued, as asserted above.
        if (a->UnionKey() == M::SkipRestaurantItemUpgradeDuration::Key)
            skip = static_cast<const M::SkipRestaurantItemUpgradeDuration*>(a.get());
    }
    ASSERT_NE(skip, nullptr);
    // A skip by ad goes out as the same action as other skips, with no gems to take.
    EXPECT_EQ(skip->GemAmount, 0);
    EXPECT_FALSE(RestaurantItemsManager::CanSkipRestaurantItemUpgradeWithAd) << "the answer's word";
    ASSERT_EQ(WatchAdRequests().size(), 1u);
    EXPECT_EQ(WatchAdRequests()[0].AdPlacement, M::AdPlacement::SkipRestaurantItemUpgradeDuration);
}

TEST_F(RewardedAdsTest, TheAfterWinAdGrantsTheLoginsBonusOnceAndTheAnswerDecidesTheNextOffer) {
    state->player.CanWatchAdAfterWinLevel = true;
    // With StartPlayer(10, 1) below, the wallet should end at 10 + 40 = 50 coins and 1 + 2 = 3
    // gems.
    state->player.SplitGroup.emplace().AdAfterWinLevelConfig.emplace().Rewards = M::GeneralResources{40, 2};
    state->canWatchAfterWinNext = false;
    StartPlayer(10, 1);
    LoginWithMenu();
    ASSERT_TRUE(LevelFinishPopup::AdAfterWinLevelConfig);
    EXPECT_TRUE(LevelFinishPopup::CanWatchAdAfterWinLevel);
    // No page preloads this placement in the test, so the ad is asked for by hand and gets two
    // frames to load.
    RewardedAdManager::RequestRewardedAd(M::AdPlacement::AfterWinLevel);
    driver.Step(2);

    // The popup is put together by hand, with the claimed tag and the coin text that the test
    // reads.
    auto* holder = engine::GameObject::Create("FinishPopup");
    auto* finish = holder->AddComponent<LevelFinishPopup>();
    finish->_adRewardIsClaimedTag = engine::GameObject::Create("Claimed", holder);
    // Starts hidden, since its turning active is the sign that the reward was granted.
    finish->_adRewardIsClaimedTag->SetActive(false);
    finish->_totalCoinText = engine::GameObject::Create("Coins", holder)->AddComponent<engine::Text>();
    finish->_totalCoinText->text = "10";
    driver.Step(1);
    finish->OnAdButtonClick();
    ASSERT_TRUE(PumpUntil([finish] { return finish->_adRewardIsClaimedTag->activeSelf(); }));
    EXPECT_EQ(Coin(), 50);
    EXPECT_EQ(finish->_totalCoinText->text, "50") << "the wallet's row shows the ad's coins";
    EXPECT_EQ(Gem(), 3);
    EXPECT_FALSE(LevelFinishPopup::CanWatchAdAfterWinLevel);
    // Claimed: further clicks do nothing.
    finish->OnAdButtonClick();
    driver.Step(30);
    // A second grant would give 90 coins, and a second show would add a report.
    EXPECT_EQ(WatchAdRequests().size(), 1u);
    EXPECT_EQ(Coin(), 50);
}

} // namespace

namespace {

TEST_F(RewardedAdsTest, AnAdiveryAdThatFailsAsItShowsEndsTheShowWithoutAReward) {
    // Adivery alone, so no other network can step in when the show fails.
    state->order = {M::AdNetwork::Adivery};
    StartPlayer(0, 0);
    LoginWithMenu();
    RewardedAdManager::RequestRewardedAd(M::AdPlacement::InMenu);
    driver.Step(2);
    ASSERT_TRUE(RewardedAdManager::IsAdReady(M::AdPlacement::InMenu));
    platform::adivery::Network().ScriptShow(AdShowOutcome::Fail);
    // A counter instead of a flag, so that a callback run twice would be caught.
    int closed = 0;
    RewardedAdManager::ShowRewardedAd<M::GetInMenuAdRewardResponse>(
        M::AdPlacement::InMenu, [](const M::GetInMenuAdRewardResponse&) { ADD_FAILURE() << "rewarded"; },
        [&closed] { ++closed; });
    driver.Step(5);
    EXPECT_EQ(closed, 1) << "the caller hears the end (the shop's overlay goes)";
    EXPECT_TRUE(WatchAdRequests().empty());
    // The service loads its next ad by itself.
    EXPECT_TRUE(RewardedAdManager::IsAdReady(M::AdPlacement::InMenu));
}

} // namespace
