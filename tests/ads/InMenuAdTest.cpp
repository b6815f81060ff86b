/*
 * Follows the menu's in-menu ad offer from the login data through waiting, loading and ready to
 * the granted reward. Offers reach the section in two ways: through the server's player data at
 * login, or by setting the static next-ad details and calling Initialize, which reads them. The
 * tests step game time to cross the offer's start and pump real time while the server answers.
 * Shared assertions are on localization keys and active objects, and on the stored coin and gem
 * amounts.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Clock.h"
#include "engine/SceneManager.h"
#include "Networking/ServerManager.h"
#include "platform/AdMob.h"
#include "platform/Adivery.h"
#include "platform/TapsellPlus.h"
#include "shop/InMenuAdManager.h"
#include "shop/RewardedAdManager.h"
#include "tests/ads/AdsTest.h"

namespace M = Pelmora::Models;
using namespace std::chrono_literals;

namespace {

// The time is written as year, month, day, hour, minute and second, separated by commas, in the
// same form as the server's login time.
M::NextRewardedAdDetails Details(const std::string& at, int32_t coin, int32_t gem) {
    M::NextRewardedAdDetails d;
    d.AvailableAtDateTimeString = at;
    d.Rewards = M::GeneralResources{coin, gem};
    return d;
}

class InMenuAdTest : public AdsTest {
protected:
    static InMenuAdManager* Section() { return InMenuAdManager::Instance; }
    // Also false when no menu is loaded, so a missing section and a hidden one look alike here;
    // tests that care check the instance first.
    static bool SectionShown() { return Section() && Section()->_root->activeSelf(); }
};

TEST_F(InMenuAdTest, TheAdComesWhenItsTimeHasComeAndTheServersAnswerGrantsTheOfferedReward) {
    // 91 s after the server's login time.
    state->player.InMenuNextRewardedAdDetails = Details("2026,1,1,0,1,31", 0, 5);
    // Deliberately unlike the current offer: coins instead of gems, so paying out the wrong one
    // would show in the coin amount.
    state->nextInMenuAd = Details("2026,1,1,5,0,0", 300, 0);
    StartPlayer(100, 1);
    engine::SceneManager::LoadSceneNow("MenuWithNetwork");
    // Two frames are too few for the login to be through, which makes the state before it visible.
    // LoginWithMenu then loads the scene again, and Section() returns the new instance.
    driver.Step(2);
    ASSERT_NE(Section(), nullptr);
    EXPECT_EQ(Section()->Status(), InMenuAdManager::NoInternetKey) << "waiting for the login";
    LoginWithMenu();
    ASSERT_TRUE(SectionShown());
    EXPECT_EQ(Section()->Status(), InMenuAdManager::NoMoreAdsTodayKey);
    EXPECT_FALSE(Section()->_showAdButton->interactable);
    EXPECT_TRUE(Section()->_notAvailableObject->activeSelf());
    EXPECT_EQ(Section()->_rewardsTextLocalize->TextProperties.Key, "video_ad_reward_2");
    EXPECT_EQ(Section()->_billboardStatusTextLocalize->TextProperties.Key, InMenuAdManager::NoMoreAdsTodayKey);
    EXPECT_TRUE(Section()->_billboardOff->activeSelf());

    // 80 of the 91 seconds: still closed. The 12 further seconds below bring it to 92, just past
    // the start time.
    driver.StepSeconds(80);
    EXPECT_EQ(Section()->Status(), InMenuAdManager::NoMoreAdsTodayKey);
    EXPECT_EQ(platform::admob::Network().LoadCount() + platform::tapsellplus::Network().LoadCount() +
                  platform::adivery::Network().LoadCount(),
              0)
        << "nothing loads before the time";
    driver.StepSeconds(12);
    EXPECT_TRUE(Section()->_showAdButton->interactable);
    EXPECT_TRUE(Section()->_availableObject->activeSelf());
    EXPECT_EQ(Section()->Status(), InMenuAdManager::ReadyKey);
    EXPECT_TRUE(Section()->_billboardOn->activeSelf());

    Click(&Section()->_showAdButton->gameObject());
    // 1 gem at the start plus the 5 offered. The grant depends on the server's answer, so the test
    // has to wait for it.
    ASSERT_TRUE(PumpUntil([] { return Gem() == 6; }));
    EXPECT_EQ(Coin(), 100);
    ASSERT_EQ(WatchAdRequests().size(), 1u);
    EXPECT_EQ(WatchAdRequests()[0].AdPlacement, M::AdPlacement::InMenu);
    // The next details adopted: coins only, hours away.
    ASSERT_TRUE(InMenuAdManager::NextRewardedAdDetails);
    EXPECT_EQ(Section()->_rewardsTextLocalize->TextProperties.Key, "video_ad_reward_1");
    EXPECT_EQ(Section()->Status(), InMenuAdManager::NoMoreAdsTodayKey);
    EXPECT_FALSE(Section()->_showAdButton->interactable);
    // Sixty more frames in which a second grant would show up.
    driver.Step(60);
    EXPECT_EQ(Gem(), 6) << "granted once";
}

TEST_F(InMenuAdTest, TheRewardTextFollowsTheOfferAndAnAnswerWithoutNextDetailsHidesTheSection) {
    struct Case {
        int32_t coin, gem;
        const char* key;
        std::vector<std::string> replace;
    };
    // The key depends on which amounts are above zero: coins alone, gems alone, or both.
    const Case cases[] = {{50, 0, "video_ad_reward_1", {"50"}},
                          {0, 4, "video_ad_reward_2", {"4"}},
                          {50, 4, "video_ad_reward_3", {"50", "4"}}};
    StartPlayer(0, 0);
    LoginWithMenu();
    ASSERT_NE(Section(), nullptr);
    EXPECT_FALSE(SectionShown()) << "no details at login: no in-menu ad";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Set before Initialize, which builds the section from these details at once; no frame is
        // stepped before the checks. The last case stays in force and is the one paid out below.
        InMenuAdManager::NextRewardedAdDetails = Details("2025,12,31,0,0,0", c.coin, c.gem);
        Section()->Initialize();
        EXPECT_TRUE(SectionShown());
        EXPECT_EQ(Section()->_rewardsTextLocalize->TextProperties.Key, c.key);
    }
    driver.Step(3);
    ASSERT_EQ(Section()->Status(), InMenuAdManager::ReadyKey) << "a time in the past: at once";

    // The next answer will carry no details, which clears the current ones and hides the section.
    state->nextInMenuAd.reset();
    Click(&Section()->_showAdButton->gameObject());
    ASSERT_TRUE(PumpUntil([] { return Coin() == 50; }));
    EXPECT_EQ(Gem(), 4);
    EXPECT_FALSE(InMenuAdManager::NextRewardedAdDetails);
    EXPECT_FALSE(SectionShown());
}

TEST_F(InMenuAdTest, ARebuildEndsTheEarlierRoutineSoNoStaleStatusShows) {
    // All three networks are slowed, so the load takes 2 seconds whichever of them is asked first.
    platform::admob::Network().SetLoadSeconds(2);
    platform::tapsellplus::Network().SetLoadSeconds(2);
    platform::adivery::Network().SetLoadSeconds(2);
    StartPlayer(0, 0);
    LoginWithMenu();
    InMenuAdManager::NextRewardedAdDetails = Details("2025,12,31,0,0,0", 10, 0);
    Section()->Initialize();
    driver.Step(2);
    // Only two frames have passed, far less than the load time, so the first routine is still
    // waiting when the details are replaced.
    EXPECT_EQ(Section()->Status(), InMenuAdManager::LoadingKey);
    // The server moves the next ad an hour on before the load ends.
    InMenuAdManager::NextRewardedAdDetails = Details("2026,1,1,1,0,0", 10, 0);
    Section()->Initialize();
    // Longer than the 2-second load. The ad does become ready, and a routine left over from the
    // first Initialize would now set the ready status although the offer is an hour away.
    driver.StepSeconds(5);
    EXPECT_TRUE(RewardedAdManager::IsAdReady(M::AdPlacement::InMenu));
    EXPECT_EQ(Section()->Status(), InMenuAdManager::NoMoreAdsTodayKey);
    EXPECT_FALSE(Section()->_showAdButton->interactable);
}

TEST_F(InMenuAdTest, TheStatusSaysNoInternetWhenTheConnectionDropsAndRebuildsAfterTheCatchUp) {
    state->player.InMenuNextRewardedAdDetails = Details("2025,12,31,0,0,0", 10, 0);
    StartPlayer(0, 0);
    LoginWithMenu();
    driver.Step(3);
    ASSERT_EQ(Section()->Status(), InMenuAdManager::ReadyKey);
    // Raised directly, without cutting the connection. The status has to change inside the
    // handler, as no frame is stepped before the check.
    ServerManager::ConnectionLost().Raise();
    EXPECT_EQ(Section()->Status(), InMenuAdManager::NoInternetKey);
    EXPECT_TRUE(Section()->_billboardOff->activeSelf());
    ServerManager::CaughtUpAfterReconnect().Raise();
    // The rebuilt routine needs frames to run before it reaches the ready status again.
    driver.Step(2);
    EXPECT_EQ(Section()->Status(), InMenuAdManager::ReadyKey);
}

} // namespace
