/*
 * Checks when an interstitial is loaded, shown and counted. The limits come from the player data
 * at login, while the level-end count and the day's shown count live in the stored preferences and
 * survive a restart. Preloading is decided around login, so a test sets both the server's data and
 * the stored count before it logs in or restarts. Ending a level then either shows the loaded ad
 * and resets the level count, or adds one to it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Clock.h"
#include "engine/Time.h"
#include "gameplay/level/GameplayManager.h"
#include "platform/AdMob.h"
#include "shop/AdNetworksInit.h"
#include "shop/InterstitialAdManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/ads/AdsTest.h"

namespace M = Pelmora::Models;
using platform::AdLoadOutcome;
using namespace std::chrono_literals;

namespace {

class InterstitialAdsTest : public AdsTest {
protected:
    // Replaces the whole split group with a fresh one. The game sees the values at its next login,
    // not before.
    void SetConfig(bool active, bool onlyForNonBuyers, int32_t maxPerDay, int32_t requiredLevels) {
        state->player.SplitGroup.emplace().InterstitialAdConfig =
            M::InterstitialAdConfig{active, onlyForNonBuyers, maxPerDay, requiredLevels};
    }
    // Counts a single ad unit, so rewarded ads loaded from the same network do not disturb the
    // numbers.
    static int InterstitialLoads() { return platform::admob::Network().LoadCount(AdSettings::AdmobInterstitialAdUnitId); }
    static int InterstitialShows() { return platform::admob::Network().ShowCount(AdSettings::AdmobInterstitialAdUnitId); }
    static int StoredLevelEnds() { return InterstitialAdManager::CompletedLevelsAfterLastInterstitialAd(); }
};

TEST_F(InterstitialAdsTest, TheCapsAndTheLevelSpacingHoldAcrossLevelsProcessesAndDays) {
    SetConfig(true, false, 1, 3);
    StartPlayer(0, 0);
    // Stored before the login because the preload looks one level ahead: 2 stored plus the coming
    // one reaches the required 3.
    PlayerPrefsManager::SetInt(InterstitialAdManager::CompletedLevelsKey, 2);
    LoginWithMenu();
    driver.Step(2);
    ASSERT_TRUE(InterstitialAdManager::IsPreloadAllowed()) << "two level ends stored: the third shows it";
    EXPECT_EQ(InterstitialLoads(), 1);

    InterstitialAdManager::OnLevelEnd();
    driver.Step(2);
    EXPECT_EQ(InterstitialShows(), 1);
    EXPECT_EQ(StoredLevelEnds(), 0) << "reset as it opened";
    EXPECT_EQ(InterstitialAdManager::ShownToday(), 1);
    // The day is stored next to the count; the count holds only while this text equals today's.
    EXPECT_EQ(PlayerPrefsManager::GetString(InterstitialAdManager::LastShownInterstitialAdDateKey, ""),
              InterstitialAdManager::TodayText());

    // The used ad cannot be shown again and no other loads in this process.
    for (int i = 0; i < 4; ++i) InterstitialAdManager::OnLevelEnd();
    driver.Step(2);
    EXPECT_EQ(InterstitialShows(), 1);
    EXPECT_EQ(InterstitialLoads(), 1);
    // Counting goes on from the reset: 0 plus four level ends.
    EXPECT_EQ(StoredLevelEnds(), 4);

    // The same day, a new process: today's cap is reached, nothing loads.
    RestartProcess();
    driver.Step(2);
    // The spacing alone would allow it, with 4 level ends stored against 3 required, so it is the
    // daily cap of 1 that blocks.
    EXPECT_FALSE(InterstitialAdManager::IsPreloadAllowed());
    // The counters began at 0 with the restart, so this means no load in the new process.
    EXPECT_EQ(InterstitialLoads(), 0);
    EXPECT_EQ(InterstitialAdManager::ShownToday(), 1);

    // The next day the stored date no longer matches: shown today is 0 again.
    engine::Clock::Advance(24h);
    EXPECT_EQ(InterstitialAdManager::ShownToday(), 0);
    RestartProcess();
    driver.Step(2);
    // Yesterday's show no longer counts and the 4 stored level ends are still there, so both
    // limits pass.
    EXPECT_TRUE(InterstitialAdManager::IsPreloadAllowed());
    EXPECT_EQ(InterstitialLoads(), 1);
    InterstitialAdManager::OnLevelEnd();
    driver.Step(2);
    EXPECT_EQ(InterstitialShows(), 1);
    EXPECT_EQ(InterstitialAdManager::ShownToday(), 1);
    EXPECT_EQ(StoredLevelEnds(), 0);
}

TEST_F(InterstitialAdsTest, EachGateKeepsTheInterstitialFromLoading) {
    struct Case {
        const char* name;
        std::optional<M::InterstitialAdConfig> config;
        bool buyer;
        int storedLevelEnds;
        bool loads;
    };
    // Level ends are judged with the coming one included: 2 stored against 3 required passes, 1
    // stored does not. The day's shown count carries over between cases, so the cap of 2 leaves
    // room for the sixth case after the first has shown an ad.
    const Case cases[] = {
        {"all gates pass", M::InterstitialAdConfig{true, true, 2, 3}, false, 2, true},
        {"no settings at login", std::nullopt, false, 5, false},
        {"switched off", M::InterstitialAdConfig{false, false, 2, 1}, false, 5, false},
        {"no interstitials a day", M::InterstitialAdConfig{true, false, 0, 1}, false, 5, false},
        {"a buyer, spared", M::InterstitialAdConfig{true, true, 2, 1}, true, 5, false},
        {"a buyer, not spared", M::InterstitialAdConfig{true, false, 2, 1}, true, 5, true},
        {"too few level ends", M::InterstitialAdConfig{true, false, 2, 3}, false, 1, false},
    };
    StartPlayer(0, 0);
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no config the split group is still sent, but without interstitial settings.
        state->player.SplitGroup.emplace().InterstitialAdConfig = c.config;
        state->player.IsBoughtAnyPack = c.buyer;
        // Overwrites what the previous case left behind, since the store outlives the restart.
        PlayerPrefsManager::SetInt(InterstitialAdManager::CompletedLevelsKey, c.storedLevelEnds);
        // The first case uses the process that SetUp prepared; later ones restart so that the
        // login data is read anew and the ad counters start from 0.
        if (first) {
            LoginWithMenu();
            first = false;
        } else {
            RestartProcess();
        }
        driver.Step(2);
        EXPECT_EQ(InterstitialAdManager::IsPreloadAllowed(), c.loads);
        EXPECT_EQ(InterstitialLoads(), c.loads ? 1 : 0);
        // A level end with nothing loaded shows nothing and counts the level.
        InterstitialAdManager::OnLevelEnd();
        driver.Step(2);
        EXPECT_EQ(InterstitialShows(), c.loads ? 1 : 0);
        // A shown ad resets the count, while an end without one adds to it: 5 stored becomes 6.
        EXPECT_EQ(StoredLevelEnds(), c.loads ? 0 : c.storedLevelEnds + 1);
    }
}

TEST_F(InterstitialAdsTest, AFailedLoadIsRetriedFiveTimesSixSecondsApartOnlyDuringALevel) {
    SetConfig(true, false, 3, 1);
    // AdMob is only second in the order, yet the interstitial is still requested from it.
    state->order = {M::AdNetwork::Tapsell, M::AdNetwork::Admob};
    platform::admob::Network().SetDefaultLoad(AdLoadOutcome::Error);
    StartPlayer(0, 0);
    LoginWithMenu();
    driver.Step(2);
    EXPECT_EQ(InterstitialLoads(), 1);
    engine::Time::SetTimeScale(1);
    // More than three retry intervals, so a retry outside a level would have shown.
    driver.StepSeconds(20);
    EXPECT_EQ(InterstitialLoads(), 1) << "outside a level: no retry";

    GameplayManager::IsInGameplay = true;
    InterstitialAdManager::RequestInterstitialAd(M::AdPlacement::AfterFinishLevelInterstitial);
    driver.Step(2);
    // One load from the login and one from this request; the retries are counted from here.
    EXPECT_EQ(InterstitialLoads(), 2);
    // Just short of the 6 seconds. The next second brings it to 6.5 and so past the first retry.
    driver.StepSeconds(5.5f);
    EXPECT_EQ(InterstitialLoads(), 2);
    driver.StepSeconds(1);
    EXPECT_EQ(InterstitialLoads(), 3);
    driver.StepSeconds(60);
    // Retries fall at about 6, 12, 18, 24 and 30 seconds, so the minute would have room for more.
    // The total stays at the two direct loads plus five.
    EXPECT_EQ(InterstitialLoads(), 2 + 5);
    // The flag is static, so it is put back before the test ends.
    GameplayManager::IsInGameplay = false;
}

} // namespace
