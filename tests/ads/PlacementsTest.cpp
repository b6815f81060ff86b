/*
 * Runs two scenarios over a table of four ad placements, each bound to the response type its
 * reward callback takes. The table hides that type behind a plain function, so the tests can loop
 * over the placements and just count rewards and closes. A round requests an ad, steps the driver,
 * shows the ad, then compares the counters, the recorded watch requests and the log with what they
 * were before. One player and one login serve the whole loop, so state carries over from round to
 * round.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Models/EnumNames.h"
#include "Models/GetInMenuAdRewardResponse.h"
#include "Models/SkipRestaurantItemUpgradeWithAdResponse.h"
#include "Models/UpgradeKitchenItemWithAdResponse.h"
#include "Models/WatchAdAfterWinLevelResponse.h"
#include "platform/AdMob.h"
#include "platform/Adivery.h"
#include "platform/TapsellPlus.h"
#include "shell/DialogPopup.h"
#include "shop/RewardedAdManager.h"
#include "tests/ads/AdsTest.h"

namespace M = Pelmora::Models;
using platform::AdLoadOutcome;
using platform::AdShowOutcome;

namespace {

// Shows an ad of one placement with its own answer type; counts rewards and closes.
struct Placement {
    const char* name;
    M::AdPlacement placement;
    std::function<void(int& rewards, int& closes)> show;
};

// Response appears in no parameter, so callers must name it. The placement is captured by value
// because the stored function outlives this call; the counters are captured by reference and must
// live until the callbacks have run.
template <class Response> Placement Make(const char* name, M::AdPlacement placement) {
    return {name, placement, [placement](int& rewards, int& closes) {
                RewardedAdManager::ShowRewardedAd<Response>(
                    placement, [&rewards](const Response&) { ++rewards; }, [&closes] { ++closes; });
            }};
}

const std::vector<Placement>& Placements() {
    static const std::vector<Placement> placements{
        Make<M::GetInMenuAdRewardResponse>("in the menu", M::AdPlacement::InMenu),
        Make<M::SkipRestaurantItemUpgradeWithAdResponse>("restaurant skip", M::AdPlacement::SkipRestaurantItemUpgradeDuration),
        Make<M::UpgradeKitchenItemWithAdResponse>("kitchen upgrade", M::AdPlacement::UpgradeKitchenItem),
        Make<M::WatchAdAfterWinLevelResponse>("after a won level", M::AdPlacement::AfterWinLevel)};
    return placements;
}

class PlacementsTest : public AdsTest {
protected:
    void Load(M::AdPlacement placement) {
        RewardedAdManager::RequestRewardedAd(placement);
        driver.Step(2);
    }
};

TEST_F(PlacementsTest, EveryPlacementGrantsOnceOnItsAnswerAndNothingWhenClosedEarly) {
    StartPlayer(0, 0);
    LoginWithMenu();
    for (const auto& p : Placements()) {
        SCOPED_TRACE(p.name);
        // Requests pile up over the rounds: each adds one, so the four rounds start at 0, 1, 2 and
        // 3.
        const size_t before = WatchAdRequests().size();
        Load(p.placement);
        int rewards = 0, closes = 0;
        // Scripts just the next show; the second show of the round plays to the end without a
        // script.
        platform::admob::Network().ScriptShow(AdShowOutcome::ClosedEarly);
        p.show(rewards, closes);
        // Nothing signals that a reward did not come, so the test waits a fixed time before
        // checking.
        PumpFor(std::chrono::milliseconds(200));
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(WatchAdRequests().size(), before) << "closed early: nothing reported";

        Load(p.placement);
        rewards = closes = 0;
        p.show(rewards, closes);
        ASSERT_TRUE(PumpUntil([&rewards] { return rewards > 0; }));
        // Pumps on after the first reward, so that a second one would be counted.
        PumpFor(std::chrono::milliseconds(100));
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(closes, 1);
        ASSERT_EQ(WatchAdRequests().size(), before + 1);
        EXPECT_EQ(WatchAdRequests().back().AdPlacement, p.placement);
        EXPECT_EQ(WatchAdRequests().back().AdNetwork, M::AdNetwork::Admob);
    }
}

TEST_F(PlacementsTest, WithNoFillAnywhereEveryPlacementTriesEachNetworkThenSaysThereIsNoAd) {
    // Set before the login, so that no load in this test finds an ad.
    for (auto* network : {&platform::admob::Network(), &platform::tapsellplus::Network(), &platform::adivery::Network()}) {
        network->SetDefaultLoad(AdLoadOutcome::NoFill);
    }
    StartPlayer(0, 0);
    LoginWithMenu();
    for (const auto& p : Placements()) {
        SCOPED_TRACE(p.name);
        Load(p.placement);
        EXPECT_FALSE(RewardedAdManager::IsAdReady(p.placement));
        const size_t logBefore = LogTexts().size();
        int rewards = 0, closes = 0;
        p.show(rewards, closes);
        driver.Step(5);
        // The log lines begin with the placement's enum name, as in "UpgradeKitchenItem Admob
        // RewardedAd Show".
        const std::string prefix = M::EnumName(p.placement);
        std::vector<std::string> tried;
        const auto log = LogTexts();
        for (size_t i = logBefore; i < log.size(); ++i) {
            for (const char* network : {"Admob", "Tapsell", "Adivery"}) {
                if (log[i].find(prefix + " " + network + " RewardedAd Show") != std::string::npos) tried.push_back(network);
            }
        }
        EXPECT_EQ(tried, (std::vector<std::string>{"Admob", "Tapsell", "Adivery"}));
        EXPECT_TRUE(DialogShows(RewardedAdManager::NoAdTitleKey));
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(closes, 0) << "the no-ad dialog instead";
        EXPECT_TRUE(WatchAdRequests().empty());
        // Closes the dialog, so that the next round's check can't pass on this one.
        DialogPopup::Instance->OnBackButtonClick();
        driver.Step(30);
    }
}

} // namespace
