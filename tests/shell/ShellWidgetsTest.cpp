/*
 * Checks single shell parts at their limits: volumes, colour texts, flight order, update
 * addresses, the countdown and the reward popup. The pure functions are called directly, while the
 * tests that need live objects load the menu first. Time is moved in two ways, by stepping the
 * driver and by advancing the clock, and the countdown test relies on the difference.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Clock.h"
#include "engine/PlayerPrefs.h"
#include "shell/CurvedMovement.h"
#include "shell/DialogPopup.h"
#include "shell/ProjectExtensions.h"
#include "shell/RewardPopup.h"
#include "shell/SoundManager.h"
#include "shell/Timer.h"
#include "state/GeneralResourcesManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/shell/ShellTest.h"

using namespace engine;

namespace {

class ShellWidgetsTest : public ShellTest {};

TEST_F(ShellWidgetsTest, VolumeStepsClampAtTheEnds) {
    LoadMenu();
    auto* sound = SoundManager::Instance.get();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume, 1);
    // Five steps of 0.2 bring 1 down to about 0, with a possible float remainder, hence the
    // tolerance. The sixth step would pass below zero, so it has to land on exactly 0.
    for (int i = 0; i < 5; ++i) {
        sound->OnMusicVolumeChanged(-0.2f);
    }
    EXPECT_NEAR(SoundManager::MusicVolume, 0, 1e-6);
    sound->OnMusicVolumeChanged(-0.2f);
    EXPECT_EQ(SoundManager::MusicVolume, 0.0f);
    for (int i = 0; i < 5; ++i) {
        sound->OnMusicVolumeChanged(0.2f);
    }
    EXPECT_EQ(SoundManager::MusicVolume, 1.0f);
    sound->SetMusicVolume(0.9f);
    // 0.9 + 0.2 would be 1.1, so the result is held at 1.
    sound->OnMusicVolumeChanged(0.2f);
    EXPECT_EQ(SoundManager::MusicVolume, 1.0f);
    sound->OnSfxVolumeChanged(-0.2f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundManager::SfxVolumePreference), 0.8f);
    // Effects: the source at the effects volume and the shot scaled by it again.
    sound->PlaySound(AudioClip::Load("Ding"), 0.5f);
    // A null clip is ignored: the list below still holds one shot.
    sound->PlaySound(nullptr);
    auto& shots = sound->_sfxAudioSource->recentOneShots();
    ASSERT_EQ(shots.size(), 1u);
    // The requested 0.5 times the effects volume 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(shots.back().volumeScale, 0.4f);
    EXPECT_FLOAT_EQ(sound->_sfxAudioSource->volume(), 0.8f);
}

TEST_F(ShellWidgetsTest, ColoursFromHtmlTexts) {
    struct Case {
        const char* text;
        Color colour;
    };
    // Hex 80 is 128, so its alpha is 128/255, and a text without alpha digits is opaque.
    // Unreadable texts, a wrong number of digits included, give all zeros, which is transparent
    // and so differs from opaque black.
    const Case cases[] = {
        {"#FF0000", {1, 0, 0, 1}}, {"#00FF0080", {0, 1, 0, 128 / 255.0f}}, {"#fff", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},     {"#GG0000", {0, 0, 0, 0}},               {"nonsense", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},        {"#12345", {0, 0, 0, 0}},
    };
    for (auto& c : cases) {
        Color got = ProjectExtensions::GetColorFromHex(c.text);
        EXPECT_NEAR(got.r, c.colour.r, 1e-6) << c.text;
        EXPECT_NEAR(got.g, c.colour.g, 1e-6) << c.text;
        EXPECT_NEAR(got.b, c.colour.b, 1e-6) << c.text;
        EXPECT_NEAR(got.a, c.colour.a, 1e-6) << c.text;
    }
}

TEST_F(ShellWidgetsTest, FlightOrderAlternatesFromBothEnds) {
    // Indices are taken in turn from the front and the back; with an odd count the middle one,
    // here 2, comes last and only once.
    EXPECT_EQ(CurvedMovement::FlightOrder(5), (std::vector<int>{0, 4, 1, 3, 2}));
    EXPECT_EQ(CurvedMovement::FlightOrder(4), (std::vector<int>{0, 3, 1, 2}));
    EXPECT_TRUE(CurvedMovement::FlightOrder(0).empty());
}

TEST_F(ShellWidgetsTest, UpdateAddressesOpenOnlyWithAKnownScheme) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case. A known scheme alone is not enough: an address
    // with nothing after it, or with a space inside, is refused too.
    const Case cases[] = {
        {"https://example.com/app", true}, {"http://example.com", true}, {"bazaar://details?id=x", true},
        {"market://details?id=x", true},   {"myket://details?id=x", true}, {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},     {"javascript:alert(1)", false}, {"", false},
        {"example.com", false},            {"https:", false},              {"https://a b", false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(DialogPopup::IsOpenableUpdateAddress(c.url), c.opens) << c.url;
    }
}

TEST_F(ShellWidgetsTest, TimerEndedAtOnceStaysHiddenAndCountsByTheClock) {
    LoadMenu();
    auto* holder = GameObject::Create("TimerHolder");
    auto* timerObject = GameObject::Create("TimerObject", holder);
    // Hidden beforehand, so the check after the first Initialize shows that an expired timer
    // leaves it hidden.
    timerObject->SetActive(false);
    auto* timer = holder->AddComponent<Timer>();
    timer->_timerObject = timerObject;
    auto* textObject = GameObject::Create("TimerText", holder);
    textObject->AddComponent<Text>();
    timer->_remainingTimeLocalize = textObject->AddComponent<LocalizeRtlText>();
    int ended = 0;
    // The end lies five seconds back, so the callback runs inside Initialize, before any frame.
    timer->Initialize(Clock::LocalNow() - std::chrono::seconds(5), [&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(timerObject->activeSelf());

    // 26 hours are shown as 1 day and 2 hours; below a day the text changes to hours, minutes and
    // seconds.
    timer->Initialize(Clock::LocalNow() + std::chrono::hours(26), [&] { ++ended; });
    EXPECT_TRUE(timerObject->activeSelf());
    EXPECT_EQ(textObject->GetComponent<Text>()->text, "1 روز و 2 ساعت");
    timer->Initialize(Clock::LocalNow() + std::chrono::seconds(59), [&] { ++ended; });
    EXPECT_EQ(textObject->GetComponent<Text>()->text, "00:00:59");
    EXPECT_EQ(Timer::FormatHoursMinutesSeconds(std::chrono::seconds(5 * 3600 + 3 * 60 + 9)), "05:03:09");
    // The wall clock jumps (time away from the app): the next tick shows the clock's time.
    Clock::Advance(std::chrono::seconds(50));
    // Of the 59 seconds, 50 went with the jump and 1.05 with this step. The remaining 7.95 are
    // shown as 8, so the fraction is not simply cut off.
    driver.StepSeconds(1.05f);
    EXPECT_EQ(textObject->GetComponent<Text>()->text, "00:00:08");
    driver.StepSeconds(9);
    // Two ends are counted, from the first and the third Initialize; the 26-hour one was replaced
    // long before it was due.
    EXPECT_EQ(ended, 2);
}

TEST_F(ShellWidgetsTest, RewardClaimGivesOnceClosesAndRunsTheAction) {
    GeneralResourcesManager::Initialize(0, 0);
    LoadMenu();
    ASSERT_TRUE(RewardPopup::Instance);
    int after = 0;
    RewardPopup::Instance->Initialize(RewardPopupIcon::LevelUp, 100, 0, "reward_popup_gift_title",
                                      "reward_popup_gift_description", [&] { ++after; }, true);
    // The coins are stored as soon as the popup is initialized, before any claim. The same 100 at
    // the end of the test shows that claiming adds nothing more.
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 100);
    EXPECT_TRUE(Find("RewardPopup/Root/Panel/CoinReward")->activeSelf());
    EXPECT_FALSE(Find("RewardPopup/Root/Panel/GemReward")->activeSelf());
    EXPECT_FALSE(Find("RewardPopup/Root/Panel/Plus")->activeSelf());
    EXPECT_EQ(TextOf("CoinReward/Amount"), "100");
    driver.StepSeconds(0.5f);
    TapOn("RewardPopup/Root/Panel/Claim");
    TapOn("RewardPopup/Root/Panel/Claim");  // during the closing
    EXPECT_EQ(after, 1);
    driver.StepSeconds(0.5f);
    EXPECT_FALSE(Find("RewardPopup/Root")->activeSelf());
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 100);
}

} // namespace
