/*
 * Plays the daily reward calendar through the real menu scene against a scripted server whose
 * player, calendar and login the tests control. A test first sets the player and the server's
 * world, then loads the menu, and from there checks three things together: the popup on screen,
 * the purse, and the stored time of the next reward with its reminder. The world has to be set
 * before the login, because the won day arrives with it. Time is moved by the test through the
 * engine's clock. The later tests check the order of the login's popups and that leaving or
 * reloading the menu credits nothing twice.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Clock.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "Networking/AuthenticationManager.h"
#include "engine/RectTransform.h"
#include "menu/DailyRewardManager.h"
#include "menu/MainMenuManager.h"
#include "menu/WelcomeBackRewardManager.h"
#include "tests/menu/RewardsTest.h"

namespace M = Pelmora::Models;
using namespace std::chrono;

namespace {

class DailyRewardTest : public RewardsTest {
protected:
    // The amounts differ from day to day, so the purse tells which day was paid. Days are counted
    // from zero: index 2 pays 200 coins, and index 3 pays gems alone.
    static std::vector<M::GeneralResources> Week() {
        return {Resources(100, 0), Resources(150, 0), Resources(200, 0), Resources(0, 5),
                Resources(300, 0), Resources(400, 2), Resources(0, 10)};
    }
    // Puts the calendar and the won day into the server's world. The index counts from zero, and
    // -1 means that no day was won. emplace replaces a split group set before, so other settings
    // of that group must come after this call.
    void GiveCalendar(int32_t wonIndex, std::vector<M::GeneralResources> rewards, bool active = true) {
        ChangeWorld([&](World& w) {
            auto& calendar = w.player.SplitGroup.emplace().DailyRewardConfig.emplace();
            calendar.IsActive = active;
            calendar.Rewards = rewards;
            w.player.WonDailyRewardIndex = wonIndex;
        });
    }
    static DailyRewardManager* Manager() {
        auto* holder = Find("MainMenuManager");
        return holder ? holder->GetComponent<DailyRewardManager>() : nullptr;
    }
    static bool CalendarShown() { return Manager() && Manager()->_dailyRewardPopup->IsActive(); }
    // Leaves out a popup that is already closing, so the check turns false as soon as the login
    // dismisses it and not only after its animation.
    static bool NoInternetShown() {
        return Manager() && Manager()->_dailyRewardNoInternetPopup->IsActive() &&
               !Manager()->_dailyRewardNoInternetPopup->IsClosing();
    }
    static DailyRewardDay& Day(size_t i) { return *Manager()->_dailyRewardDays.at(i); }
    // Fails the test if the stored text cannot be read, and then returns the clock's zero time,
    // which no ExpectNear against the present accepts.
    static engine::Clock::TimePoint StoredNext() {
        auto parsed = DailyRewardManager::ParseRoundTrip(engine::PlayerPrefs::GetString("NextDailyRewardDateTime"));
        EXPECT_TRUE(parsed) << engine::PlayerPrefs::GetString("NextDailyRewardDateTime");
        return parsed.value_or(engine::Clock::TimePoint{});
    }
    // Allows a minute either way, since the client takes its own time some moments before or after
    // the test does.
    static void ExpectNear(engine::Clock::TimePoint a, engine::Clock::TimePoint b) {
        EXPECT_LT(std::chrono::abs(duration_cast<seconds>(a - b)).count(), 60);
    }
};

TEST_F(DailyRewardTest, TheWonDayIsCreditedOnceAndTheCalendarShowsClaimedTomorrowAndLockedDays) {
    StartPlayer(0, 0, 2);
    GiveCalendar(2, Week());
    // Taken before the menu loads and logs in, so the due time stored later lies slightly after
    // this plus one day.
    const auto loginTime = engine::Clock::UtcNow();
    LoadMenuWithServer();
    ASSERT_TRUE(Pump([] { return CalendarShown(); }));
    EXPECT_EQ(Coin(), 200);
    EXPECT_EQ(Gem(), 0);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Days 0 to 2 are claimed, the won one included. Day 3 is both locked and marked as
        // tomorrow's.
        const bool claimed = i <= 2;
        EXPECT_TRUE(Day(i).gameObject().activeSelf());
        EXPECT_EQ(Day(i)._claimedObject->activeSelf(), claimed);
        EXPECT_EQ(Day(i)._lockObject->activeSelf(), !claimed);
        EXPECT_EQ(Day(i)._tommorowObject->activeSelf(), i == 3);
        EXPECT_EQ(Day(i)._dayText->color, claimed ? DailyRewardDay::_claimedDayColor : DailyRewardDay::_notClaimedDayColor);
        EXPECT_EQ(Day(i)._dayBGImage->color, claimed ? Day(i)._normalDayColor : Manager()->_dayBGColor);
    }
    // A day of gems alone shows no coins.
    EXPECT_FALSE(Day(3)._coinRewardObject->activeSelf());
    EXPECT_TRUE(Day(3)._gemRewardObject->activeSelf());
    EXPECT_EQ(Day(3)._gemAmountText->text, "5");

    // Today's coins count up after the delay, and the claimed tag springs in after them.
    driver.StepSeconds(1.1f);
    const int midway = std::stoi(Day(2)._coinAmountText->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 200);
    EXPECT_LT(Day(2)._claimedObject->transform().localScale.x, 0.99f);
    driver.StepSeconds(2.5f);
    EXPECT_EQ(Day(2)._coinAmountText->text, "200");
    EXPECT_NEAR(Day(2)._claimedObject->transform().localScale.x, 1, 0.01f);

    // The next one is due a day later, and the one reminder says so.
    ExpectNear(StoredNext(), loginTime + days{1});
    ASSERT_TRUE(DailyRewardManager::ScheduledReminder);
    ExpectNear(DailyRewardManager::ScheduledReminder->due, loginTime + days{1});
    EXPECT_EQ(DailyRewardManager::ScheduledReminder->titleKey, "notification_daily_reward_title");

    // Later that day, and after the due time, the menu comes back (same login): the reminder
    // keeps the due time, and nothing is shown or credited again.
    for (auto later : {hours{12}, hours{13}}) {
        engine::Clock::Advance(later);
        engine::SceneManager::LoadSceneNow("MainMenu");
        Settle(40);
        EXPECT_FALSE(CalendarShown());
        EXPECT_FALSE(NoInternetShown());
        EXPECT_EQ(Coin(), 200);
        ExpectNear(DailyRewardManager::ScheduledReminder->due, loginTime + days{1});
    }
}

TEST_F(DailyRewardTest, OfflinePastTheDueTimeTheNoInternetPopupWaitsForTheLoginThenTheNextDayShows) {
    StartPlayer(0, 0, 2);
    // Due an hour ago, so the client has reason to expect a reward that it cannot get without the
    // server.
    engine::PlayerPrefs::SetString("NextDailyRewardDateTime",
                                   DailyRewardManager::FormatRoundTrip(engine::Clock::UtcNow() - hours{1}));
    GiveCalendar(3, Week());
    // Keeps the login unanswered, which is what the client sees when it is offline. ReleaseLogin
    // below lets the same login go through.
    HoldLogin();
    LoadMenuWithServer(false);
    Settle(30);
    EXPECT_TRUE(NoInternetShown());
    EXPECT_FALSE(CalendarShown());
    EXPECT_EQ(Coin(), 0);

    ReleaseLogin();
    ASSERT_TRUE(Pump([] { return CalendarShown(); }));
    EXPECT_FALSE(NoInternetShown());
    EXPECT_EQ(Gem(), 5);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(Day(i)._claimedObject->activeSelf(), i <= 3) << i;
        EXPECT_EQ(Day(i)._tommorowObject->activeSelf(), i == 4) << i;
    }
    // The new time counts from now and not from the missed one. The old due time plus a day would
    // be 23 hours away and fail here.
    ExpectNear(StoredNext(), engine::Clock::UtcNow() + days{1});
}

TEST_F(DailyRewardTest, BeforeTheDueTimeAReminderIsSetForWhatRemainsAndNoPopupShowsOffline) {
    StartPlayer(0, 0, 2);
    const auto due = engine::Clock::UtcNow() + hours{5};
    engine::PlayerPrefs::SetString("NextDailyRewardDateTime", DailyRewardManager::FormatRoundTrip(due));
    LoadMenu();  // no network
    driver.Step(30);
    EXPECT_FALSE(NoInternetShown());
    ASSERT_TRUE(DailyRewardManager::ScheduledReminder);
    // The reminder keeps the stored time, five hours away, and does not begin a new day.
    ExpectNear(DailyRewardManager::ScheduledReminder->due, due);
}

TEST_F(DailyRewardTest, AnUnusableDayOrCalendarCreditsNothingAndAnUnreadableDueTimeIsDropped) {
    // The first four cases must show and store nothing. The last three must still pay day 0, 100
    // coins, with an unreadable stored time or a short list. In the second case index 7 lies
    // within the nine rewards but past the seven cells, which are 0 to 6.
    const struct {
        const char* what;
        int32_t wonIndex;
        std::vector<M::GeneralResources> rewards;
        bool active;
        const char* stored;
        bool shown;
    } cases[] = {
        {"a day past the rewards list", 3, {Resources(100, 0), Resources(150, 0), Resources(200, 0)}, true, nullptr, false},
        {"a day past the cells", 7, std::vector<M::GeneralResources>(9, Resources(10, 0)), true, nullptr, false},
        {"no day won", -1, Week(), true, nullptr, false},
        {"an inactive calendar", 1, Week(), false, nullptr, false},
        {"an unreadable due time", 0, Week(), true, "yesterday-ish", true},
        {"an impossible due time", 0, Week(), true, "2026-13-45T99:00:00.0000000Z", true},
        {"a list shorter than the week", 0, {Resources(100, 0), Resources(5, 0), Resources(6, 0)}, true, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with a fresh client and server. Tearing down before setting up keeps
        // the calls paired with the framework's own first SetUp and last TearDown.
        TearDown();
        SetUp();
        StartPlayer(0, 0, 2);
        if (c.stored) engine::PlayerPrefs::SetString("NextDailyRewardDateTime", c.stored);
        GiveCalendar(c.wonIndex, c.rewards, c.active);
        LoadMenuWithServer();
        if (c.shown) {
            ASSERT_TRUE(Pump([] { return CalendarShown(); }));
            EXPECT_EQ(Coin(), 100);
            ExpectNear(StoredNext(), engine::Clock::UtcNow() + days{1});
            // Cells beyond a shorter list are hidden.
            for (size_t i = 0; i < 7; ++i) {
                EXPECT_EQ(Day(i).gameObject().activeSelf(), i < c.rewards.size()) << i;
            }
        } else {
            // Gives a calendar that should not open the time to do so, before its absence is
            // checked.
            Settle(60);
            EXPECT_FALSE(CalendarShown());
            EXPECT_EQ(Coin(), 0);
            EXPECT_FALSE(engine::PlayerPrefs::HasKey("NextDailyRewardDateTime"));
        }
    }
}

TEST_F(DailyRewardTest, RoundTripTimesAreReadWithTheirZone) {
    const auto base = sys_days{year{2026} / December / 27} + hours{20} + minutes{55} + seconds{11};
    // The fraction is written with seven digits, so 123 milliseconds become .1230000.
    EXPECT_EQ(DailyRewardManager::FormatRoundTrip(base + milliseconds{123}), "2026-12-27T20:55:11.1230000Z");
    const struct {
        const char* text;
        std::optional<engine::Clock::TimePoint> time;
    } cases[] = {
        {"2026-12-27T20:55:11.1230000Z", base + milliseconds{123}},
        {"2026-12-27T20:55:11Z", base},
        {"2026-12-28T00:25:11+03:30", base},
        {"2026-12-27T15:55:11.0000000-05:00", base},
        {"2026-12-27 20:55:11Z", std::nullopt},
        {"2026-12-27T20:55:11.Z", std::nullopt},
        {"2026-12-27T20:55:11+3", std::nullopt},
        {"", std::nullopt},
    };
    // The offset is subtracted to get UTC: 00:25:11 at +03:30 is 20:55:11 of the day before, and
    // 15:55:11 at -05:00 is 20:55:11 of the same day. A blank in place of the T, a point without
    // digits, an incomplete offset and an empty text give no time.
    for (const auto& c : cases) {
        EXPECT_EQ(DailyRewardManager::ParseRoundTrip(c.text), c.time) << c.text;
    }
}

TEST_F(DailyRewardTest, TheLoginRewardsOpenOneAfterAnotherWelcomeBackThenTheCalendarThenTheLeaderboard) {
    StartPlayer(0, 0, 2);
    GiveCalendar(0, Week());
    ChangeWorld([&](World& w) {
        w.player.WelcomeBackReward = M::WelcomeBackReward{150, 5};
        M::LeaderboardReward reward;
        reward.Rank = 2;
        reward.Reward = Resources(50, 1);
        w.menuLeaderboardReward = reward;
    });
    LoadMenuWithServer();
    ASSERT_TRUE(Pump([] { return RewardTitleKey() == WelcomeBackRewardManager::TitleKey; }));
    // Credited as it opens.
    EXPECT_EQ(Coin(), 150);
    EXPECT_EQ(Gem(), 5);
    // Long enough for the calendar to open if it did not wait for the claim.
    Settle(120);
    EXPECT_EQ(RewardTitleKey(), WelcomeBackRewardManager::TitleKey);
    EXPECT_FALSE(CalendarShown());
    EXPECT_EQ(Coin(), 150);

    ClaimReward();
    ASSERT_TRUE(Pump([] { return CalendarShown(); }));
    EXPECT_EQ(Coin(), 150 + 100);
    EXPECT_EQ(Gem(), 5);
    // The leaderboard's reward waits while the calendar is open (its count-up is seen alone).
    Settle(120);
    EXPECT_TRUE(CalendarShown());
    // An empty title key means that no reward popup is open, so the leaderboard's reward is still
    // held back.
    EXPECT_EQ(RewardTitleKey(), "");
    EXPECT_EQ(Coin(), 150 + 100);

    Click("DailyRewardPopup", "Back");
    ASSERT_TRUE(Pump([] { return RewardTitleKey() == "reward_popup_daily_leaderboard_title"; }));
    EXPECT_FALSE(CalendarShown());
    EXPECT_EQ(Coin(), 150 + 100 + 50);
    EXPECT_EQ(Gem(), 5 + 1);

    // The menu again (after a level): no reward of this login is credited twice.
    engine::SceneManager::LoadSceneNow("MainMenu");
    Settle(60);
    EXPECT_EQ(RewardTitleKey(), "");
    EXPECT_FALSE(CalendarShown());
    EXPECT_EQ(Coin(), 300);
}

TEST_F(DailyRewardTest, AWelcomeBackPopupLeftWithoutItsClaimIsNotCreditedAgain) {
    StartPlayer(0, 0, 2);
    GiveCalendar(1, Week());
    ChangeWorld([&](World& w) { w.player.WelcomeBackReward = M::WelcomeBackReward{40, 0}; });
    LoadMenuWithServer();
    ASSERT_TRUE(Pump([] { return RewardTitleKey() == WelcomeBackRewardManager::TitleKey; }));
    EXPECT_EQ(Coin(), 40);
    // The menu goes away with the popup open (a stage opened, a reload).
    engine::SceneManager::LoadSceneNow("MainMenu");
    ASSERT_TRUE(Pump([] { return CalendarShown(); }));
    EXPECT_EQ(Coin(), 40 + 150);
}

TEST_F(DailyRewardTest, ANewPlayersWelcomeWaitsUntilTheCalendarIsClosed) {
    StartPlayer(0, 0, 1, 0);
    GiveCalendar(0, Week());
    LoadMenuWithServer();
    ASSERT_TRUE(Pump([] { return CalendarShown(); }));
    // Three seconds is more than the welcome needs to start by itself, so its absence shows that
    // it is waiting for the calendar.
    driver.StepSeconds(3);
    ASSERT_NE(TutorialManager::Instance, nullptr);
    EXPECT_FALSE(TutorialManager::Instance->IsTutorialActive());
    Click("DailyRewardPopup", "Back");
    driver.StepSeconds(1);
    EXPECT_TRUE(TutorialManager::Instance->IsTutorialActive());
}

TEST_F(DailyRewardTest, ALoginDuringTheWelcomeKeepsItsRewardsUntilTheMenuShowsAgain) {
    StartPlayer(0, 0, 1, 0);
    GiveCalendar(1, Week());
    ChangeWorld([&](World& w) { w.player.WelcomeBackReward = M::WelcomeBackReward{40, 0}; });
    HoldLogin();
    LoadMenuWithServer(false);
    // With the login held back no calendar is in the way, and the welcome starts within this time.
    // The login then arrives in the middle of it.
    driver.StepSeconds(2.2f);
    ASSERT_TRUE(TutorialManager::Instance && TutorialManager::Instance->IsTutorialActive());
    ReleaseLogin();
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    Settle(60);
    EXPECT_EQ(RewardTitleKey(), "");
    // The login is through, yet nothing is credited: a reward is paid when its popup opens, and
    // the popup is held back.
    EXPECT_EQ(Coin(), 0);

    // The welcome ends on the Tarvashi stage, over the menu: the rewards wait for the menu.
    driver.Step(30);
    // Taps go by position on the screen, so the button's centre is worked out at the moment of the
    // tap, after the menu has settled.
    auto centre = [](const std::string& under, const std::string& name) {
        return Find(under, name)->GetComponent<engine::RectTransform>()->screenRect().Center();
    };
    driver.Tap(centre("Canvas", "SettingsButton"));
    driver.Step(60);
    driver.Tap(centre("TarvashiCard", "PlayButton"));
    ASSERT_TRUE(driver.StepUntil([] { return MainMenuManager::Instance->IsStageSceneLoaded(); }, 30));
    Settle(60);
    // The menu is still loaded beneath the stage, so being loaded is not enough for the rewards to
    // open; it has to be the one shown.
    EXPECT_EQ(Coin(), 0);
    BackToMenu();
    ASSERT_TRUE(Pump([] { return RewardTitleKey() == WelcomeBackRewardManager::TitleKey; }));
    EXPECT_EQ(Coin(), 40);
    ClaimReward();
    ASSERT_TRUE(Pump([] { return CalendarShown(); }));
    EXPECT_EQ(Coin(), 40 + 150);
}

} // namespace
