/*
 * Takes reward codes, follow rewards, the rating popup and the tip line through the menu, mostly
 * against the scripted server of RewardsTest. A test first describes the server's answers with
 * ChangeWorld, loads the menu, and then clicks and pumps frames until a request or its effect
 * shows. Both sides are compared: what reached the server and what the player sees or is credited.
 * Double taps are used throughout, because a reward must be asked for and paid once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Models/GetFollowSocialMediaRewardRequest.h"
#include "Models/GetRewardCodeRewardRequest.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "menu/MainMenuManager.h"
#include "menu/RateUsPopup.h"
#include "menu/RewardCodeManager.h"
#include "menu/SocialMediasManager.h"
#include "menu/TipMessagesManager.h"
#include "shell/LoadingSceneManager.h"
#include "state/GameplayProgressManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/menu/RewardsTest.h"

namespace M = Pelmora::Models;

namespace {

class RewardCodeAndSocialTest : public RewardsTest {
protected:
    // Gives null when the menu object is not loaded, so tests can assert on it before using the
    // manager.
    template <class T> static T* Component() {
        auto* holder = Find("MainMenuManager");
        return holder ? holder->GetComponent<T>() : nullptr;
    }
    // Goes through the input field and the button, so the checks on the typed text run as they do
    // for a player.
    void Submit(const std::string& code) {
        auto* manager = Component<RewardCodeManager>();
        ASSERT_NE(manager, nullptr);
        manager->_rewardCodeInputField->SetText(code);
        Click("RewardCodePopup", "SubmitButton");
    }
    // A request without a code appears as an empty string, so it still counts and breaks the
    // comparison.
    std::vector<std::string> SentCodes() const {
        std::vector<std::string> codes;
        for (const auto& r : Requests<M::GetRewardCodeRewardRequest>()) codes.push_back(r.RewardCode.value_or(""));
        return codes;
    }
    static M::GetRewardCodeRewardResponse CodeAnswer(M::GetRewardCodeRewardResponseResult result, int32_t coin = 0,
                                                     int32_t gem = 0) {
        M::GetRewardCodeRewardResponse r;
        r.Result = result;
        r.RewardCoin = coin;
        r.RewardGem = gem;
        return r;
    }
    // One button for each case: Instagram is shown with an open reward of 7 gems, Telegram is
    // shown with nothing to claim, and Twitter is hidden. Call it before the menu is loaded with
    // the server, because the settings travel with the login answer.
    void GiveSocialConfigs() {
        ChangeWorld([](World& w) {
            auto& configs = w.player.SplitGroup.emplace().SocialMediaConfigs.emplace();
            configs.Instagram = M::SocialMediaConfig{true, true, 7};
            configs.Telegram = M::SocialMediaConfig{true, false, 3};
            configs.Twitter = M::SocialMediaConfig{false, true, 4};
        });
    }
    static SocialMediaButton& Button(const std::string& name) {
        return *Find(name)->GetComponent<SocialMediaButton>();
    }
    // Counts exact matches, so a page opened twice by two taps gives 2.
    static size_t Opened(const std::string& url) {
        const auto& urls = engine::Application::OpenedUrls();
        return static_cast<size_t>(std::count(urls.begin(), urls.end(), url));
    }
};

TEST_F(RewardCodeAndSocialTest, ARewardCodeIsTrimmedBoundedAndEachAnswerHasItsDialog) {
    StartPlayer(0, 0, 2);
    ChangeWorld([](World& w) {
        w.codes["GIFT"] = CodeAnswer(M::GetRewardCodeRewardResponseResult::OK, 100, 5);
        w.codes["USED"] = CodeAnswer(M::GetRewardCodeRewardResponseResult::IsUsedBefore);
        w.codes["OLD"] = CodeAnswer(M::GetRewardCodeRewardResponseResult::IsExpired);
        // A result value with no named meaning here, paired with a large reward: it must show no
        // dialog and credit nothing.
        w.codes["ODD"] = CodeAnswer(static_cast<M::GetRewardCodeRewardResponseResult>(7), 900, 900);
    });
    LoadMenuWithServer();
    // The first five inputs are refused on the device: empty, blank, too long, a space inside, and
    // an invisible right-to-left override between the letters. NOPE is a well-formed code the
    // server does not know, so the server itself answers that it does not exist.
    const struct {
        std::string typed;
        const char* sent;    // nullptr: nothing goes to the server
        const char* dialog;  // the dialog's message key, "" for none
    } cases[] = {
        {"", nullptr, "dialog_popup_reward_code_3_description"},
        {"   ", nullptr, "dialog_popup_reward_code_3_description"},
        {std::string(40, 'X'), nullptr, "dialog_popup_reward_code_3_description"},
        {"GI FT", nullptr, "dialog_popup_reward_code_3_description"},
        {"GI\u202EFT", nullptr, "dialog_popup_reward_code_3_description"},
        {"USED", "USED", "dialog_popup_reward_code_2_description"},
        {"OLD", "OLD", "dialog_popup_reward_code_4_description"},
        {"NOPE", "NOPE", "dialog_popup_reward_code_3_description"},
        {"ODD", "ODD", ""},
    };
    // Grows with each code that should go out. Comparing the whole list also catches a refused
    // input that was sent after all.
    std::vector<std::string> sent;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Submit(c.typed);
        if (c.sent) {
            sent.push_back(c.sent);
            ASSERT_TRUE(Pump([&] { return SentCodes().size() == sent.size(); }));
        }
        // Leaves time for the answer to arrive and for any unwanted request to show up. For
        // refused inputs this is the only wait, as there is no request to pump for.
        Settle(40);
        EXPECT_EQ(SentCodes(), sent);
        EXPECT_EQ(DialogMessageKey(), c.dialog);
        EXPECT_EQ(RewardTitleKey(), "");
        CloseDialog();
        driver.Step(30);
    }
    // Still zero after all cases, so the 900 coins attached to ODD were not paid.
    EXPECT_EQ(Coin(), 0);

    // A valid code, typed with spaces around it and submitted twice: one request, one credit
    // as the popup opens, and the field empties with the claim.
    Component<RewardCodeManager>()->_rewardCodeInputField->SetText("  GIFT ");
    Click("RewardCodePopup", "SubmitButton");
    Click("RewardCodePopup", "SubmitButton");
    ASSERT_TRUE(Pump([] { return RewardTitleKey() == "reward_popup_reward_code_title"; }));
    Settle(30);
    sent.push_back("GIFT");
    EXPECT_EQ(SentCodes(), sent);
    EXPECT_EQ(Coin(), 100);
    EXPECT_EQ(Gem(), 5);
    EXPECT_EQ(Component<RewardCodeManager>()->_rewardCodeInputField->text(), "  GIFT ");
    ClaimReward();
    EXPECT_EQ(Component<RewardCodeManager>()->_rewardCodeInputField->text(), "");
    // The coins were credited when the popup opened; claiming only closes it and must not add
    // another 100.
    EXPECT_EQ(Coin(), 100);
}

TEST_F(RewardCodeAndSocialTest, OfflineACodeAndASocialButtonOnlyTellThatTheInternetIsNeeded) {
    // LoadMenu starts no server, unlike LoadMenuWithServer, so the player is offline for the whole
    // test.
    StartPlayer(0, 0, 2);
    LoadMenu();
    Submit("GIFT");
    driver.Step(30);
    EXPECT_EQ(DialogMessageKey(), "dialog_popup_reward_code_1_description");
    CloseDialog();
    driver.Step(30);
    // No settings yet: the social buttons are hidden; a press reaching one opens nothing.
    for (const char* name : {"InstagramButton", "TelegramButton", "TwitterButton"}) {
        EXPECT_FALSE(Shown(name)) << name;
    }
    Button("InstagramButton").OnButtonClick();
    driver.Step(30);
    EXPECT_EQ(DialogMessageKey(), "dialog_popup_follow_social_media_description");
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());
    // The follow is not remembered either, so the reward stays open for a later visit with a
    // connection.
    EXPECT_FALSE(PlayerPrefsManager::HasKey("IsFollowedInstagram"));
}

TEST_F(RewardCodeAndSocialTest, AFollowRewardIsClaimedOnceWithADoubleTapAndAButtonWithoutRewardOnlyOpensThePage) {
    StartPlayer(0, 0, 2);
    GiveSocialConfigs();
    LoadMenuWithServer();
    // The settings arrive with the login, so the buttons may need some more frames before they
    // appear.
    ASSERT_TRUE(Pump([] { return Shown("InstagramButton"); }));
    EXPECT_TRUE(Shown("TelegramButton"));
    EXPECT_FALSE(Shown("TwitterButton"));
    EXPECT_FALSE(Button("InstagramButton").IsClaimedShown());
    EXPECT_EQ(Button("InstagramButton")._followRewardGemAmountText->text, "7");
    EXPECT_TRUE(Button("TelegramButton").IsClaimedShown());

    // Each tap opens the page, hence 2 opened addresses below, but the pair leads to one request
    // and 7 gems.
    Click("InstagramButton");
    Click("InstagramButton");
    ASSERT_TRUE(Pump([] { return Button("InstagramButton").IsClaimedShown(); }));
    Settle(30);
    EXPECT_EQ(Requests<M::GetFollowSocialMediaRewardRequest>().size(), 1u);
    EXPECT_EQ(Gem(), 7);
    EXPECT_EQ(Opened(SocialMediasManager::InstagramPageAddress), 2u);
    EXPECT_TRUE(SocialMediasManager::IsFollowedInstagram());
    Click("InstagramButton");
    Settle(30);
    EXPECT_EQ(Requests<M::GetFollowSocialMediaRewardRequest>().size(), 1u);
    EXPECT_EQ(Gem(), 7);

    Click("TelegramButton");
    Settle(30);
    EXPECT_EQ(Opened(SocialMediasManager::TelegramChannelAddress), 1u);
    EXPECT_TRUE(SocialMediasManager::IsFollowedTelegram());
    // Still the single Instagram request: Telegram has no reward, so its tap opens the page and
    // marks it as followed without asking the server.
    EXPECT_EQ(Requests<M::GetFollowSocialMediaRewardRequest>().size(), 1u);

    // The menu again: both show as claimed.
    engine::SceneManager::LoadSceneNow("MainMenu");
    ASSERT_TRUE(Pump([] { return Shown("InstagramButton"); }));
    EXPECT_TRUE(Button("InstagramButton").IsClaimedShown());
    EXPECT_EQ(Gem(), 7);
}

TEST_F(RewardCodeAndSocialTest, AFollowRewardWhoseAnswerWasLostIsOfferedAgain) {
    StartPlayer(0, 0, 2);
    GiveSocialConfigs();
    // The server still receives and records the request but sends nothing back, which stands for a
    // lost answer.
    ChangeWorld([](World& w) { w.answerSocial = false; });
    LoadMenuWithServer();
    ASSERT_TRUE(Pump([] { return Shown("InstagramButton"); }));
    Click("InstagramButton");
    ASSERT_TRUE(Pump([this] { return Requests<M::GetFollowSocialMediaRewardRequest>().size() == 1; }));
    Settle(60);
    EXPECT_EQ(Gem(), 0);
    // While the answer may still come, a tap only opens the page; after 15 s it asks again.
    Click("InstagramButton");
    driver.StepSeconds(14);
    Settle(30);
    EXPECT_EQ(Requests<M::GetFollowSocialMediaRewardRequest>().size(), 1u);
    // 14 + 2 = 16 seconds have now passed, beyond the 15 second wait, so the next tap sends the
    // second request.
    driver.StepSeconds(2);
    Click("InstagramButton");
    ASSERT_TRUE(Pump([this] { return Requests<M::GetFollowSocialMediaRewardRequest>().size() == 2; }));
    EXPECT_EQ(Gem(), 0);

    ChangeWorld([](World& w) { w.answerSocial = true; });
    engine::SceneManager::LoadSceneNow("MainMenu");
    ASSERT_TRUE(Pump([] { return Shown("InstagramButton"); }));
    EXPECT_FALSE(Button("InstagramButton").IsClaimedShown());
    Click("InstagramButton");
    ASSERT_TRUE(Pump([] { return Button("InstagramButton").IsClaimedShown(); }));
    EXPECT_EQ(Gem(), 7);
    // Two unanswered requests and one answered make 3, while the gems are credited once.
    EXPECT_EQ(Requests<M::GetFollowSocialMediaRewardRequest>().size(), 3u);
}

TEST_F(RewardCodeAndSocialTest, RateUsAsksAfterTheFifthTarvashiLevelUntilAnswered) {
    // Three stores answered with yes, each with its own page, and one answered with no, where
    // nothing may be opened.
    const struct {
        M::Market market;
        const char* address;
        bool yes;
    } markets[] = {{M::Market::CafeBazaar, RateUsPopup::CafeBazaarAddress, true},
                   {M::Market::Myket, RateUsPopup::MyketAddress, true},
                   {M::Market::GooglePlayStore, RateUsPopup::GooglePlayAddress, true},
                   {M::Market::CafeBazaar, nullptr, false}};
    for (const auto& m : markets) {
        SCOPED_TRACE(static_cast<int>(m.market));
        // Every case needs a fresh fixture, so the pair is run by hand in this order. The
        // framework's own SetUp before the test and TearDown after it still match up.
        TearDown();
        SetUp();
        LoadingSceneManager::Market = m.market;
        StartPlayer(0, 0, 2);
        LoadMenu();  // the free stage opens
        auto* tarvashi = GameplayProgressManager::GetUnlockedStageData(M::Stage::Tarvashi);
        ASSERT_NE(tarvashi, nullptr);
        // Four finished levels, one short of the five that bring up the question.
        tarvashi->LevelsStars = std::vector<int32_t>{3, 2, 3, 1};
        LoadMenuWithServer();
        // Waits until the menu has sent its data request, so a popup that wrongly opens has had
        // its chance before the check.
        ASSERT_TRUE(Pump([] { return MainMenuManager::IsSentGetPlayerMainMenuDataRequestBefore(); }));
        Settle(30);
        EXPECT_FALSE(RateUsPopup::Instance->_popup->IsActive());

        // The fifth level. The pointer into the player's state is used again here after a scene
        // load.
        tarvashi->LevelsStars->push_back(2);
        engine::SceneManager::LoadSceneNow("MainMenu");
        ASSERT_TRUE(Pump([] { return RateUsPopup::Instance && RateUsPopup::Instance->_popup->IsActive(); }));
        // Pressed twice on purpose; the comparison below allows exactly one opened address.
        Click("RateUsPopup", m.yes ? "YesButton" : "NoButton");
        Click("RateUsPopup", m.yes ? "YesButton" : "NoButton");
        driver.Step(40);
        EXPECT_FALSE(RateUsPopup::Instance->_popup->IsActive());
        // The default of -1 tells an answer of no, stored as 0, from no stored answer at all.
        EXPECT_EQ(PlayerPrefsManager::GetInt(RateUsPopup::IsRatedKey, -1), m.yes ? 1 : 0);
        if (m.address) {
            EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{m.address});
        } else {
            EXPECT_TRUE(engine::Application::OpenedUrls().empty());
        }
        // Either answer settles it: another visit to the menu must not ask again.
        engine::SceneManager::LoadSceneNow("MainMenu");
        Settle(60);
        EXPECT_FALSE(RateUsPopup::Instance->_popup->IsActive());
    }
}

TEST_F(RewardCodeAndSocialTest, TheTipLineShowsOneOfTheTipsAtRandom) {
    std::set<std::string> seen;
    // Fixed seeds make the draws repeatable. Twelve menus must show at least three different tips,
    // so a line stuck on one or two keys fails.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        engine::Random::InitState(seed);
        LoadMenu();
        auto* tips = Component<TipMessagesManager>();
        ASSERT_NE(tips, nullptr);
        const std::string key = tips->_tipMessageText->TextProperties.Key;
        EXPECT_NE(std::find(tips->_tipMessageKeys.begin(), tips->_tipMessageKeys.end(), key), tips->_tipMessageKeys.end());
        EXPECT_NE(tips->_tipMessageText->Text(), key);  // the key is in the table
        seen.insert(key);
    }
    EXPECT_GT(seen.size(), 2u);
}

} // namespace
