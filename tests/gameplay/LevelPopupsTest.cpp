/*
 * Checks the popups shown before and after a level by assembling them from bare objects, without
 * loading a scene. The fixture's two Make methods create a popup, wire its fields by hand and run
 * one step; a test then calls Initialize and reads the fields back. Where the behaviour depends on
 * time, the test steps the driver's clock and samples the state between steps. The ad
 * configuration is static, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "gameplay/level/LevelStartPopup.h"
#include "scenes/UiBuilder.h"
#include "shell/Popup.h"
#include "shop/InterstitialAdManager.h"
#include "state/GeneralResourcesManager.h"
#include "tests/gameplay/KitchenTest.h"

namespace {

using namespace engine;
using Pelmora::Models::GeneralResources;

class LevelPopupsTest : public kitchentest::KitchenTest {
protected:
    GameObject* canvas = nullptr;

    void SetUp() override {
        KitchenTest::SetUp();
        // Clears what an earlier test may have left, so that a test sees an ad reward only if it
        // sets one itself.
        LevelFinishPopup::AdAfterWinLevelConfig.reset();
        canvas = UiBuilder::MakeObject("Canvas", nullptr, {1080, 1920});
    }
    void TearDown() override {
        // Cleared here too, since the configuration would otherwise outlive this test and reach
        // tests outside this fixture.
        LevelFinishPopup::AdAfterWinLevelConfig.reset();
        KitchenTest::TearDown();
    }

    // A start popup with the ten digit pictures "Digit0" to "Digit9" and `targetTexts` texts.
    LevelStartPopup* MakeStartPopup(int targetTexts = 3) {
        // The popup component goes on the holder, while the pictures and texts are placed in the
        // panel.
        auto parts = UiBuilder::MakePopup("LevelStartPopup", canvas, 30, {800, 700});
        auto* start = parts.holder->AddComponent<LevelStartPopup>();
        start->_popup = parts.popup;
        start->_panelRectTransform = parts.panel->GetComponent<RectTransform>();
        // Runs over the addresses of the two fields so that the assignment below fills the popup's
        // own members and not copies.
        for (auto* digit : {&start->_levelNumberLeftDigit, &start->_levelNumberRightDigit}) {
            auto* image = UiBuilder::MakeImage("Digit", parts.panel, "", {110, 160});
            *digit = {image, image->rectTransform()};
        }
        // The position in this list is the digit itself: index 7 must hold "Digit7", or the level
        // number would be drawn wrongly.
        for (int digit = 0; digit < 10; ++digit) {
            start->_levelNumberDigitSprites.push_back("Digit" + std::to_string(digit));
        }
        // The number of texts is free, so that a test can have fewer or more of them than there
        // are targets.
        for (int i = 0; i < targetTexts; ++i) {
            start->_levelTargetTexts.emplace_back(
                GameObject::Create("Target", parts.panel)->AddComponent<Text>());
        }
        // The step comes after the wiring, so whatever the component does in its first frame finds
        // its fields filled.
        driver.Step(1);
        return start;
    }

    // Builds a finish popup with its fields set and one frame run, but not yet initialized.
    // Calling it again adds another popup under the same canvas and leaves the earlier one there.
    LevelFinishPopup* MakeFinishPopup() {
        auto parts = UiBuilder::MakePopup("LevelFinishPopup", canvas, 35, {960, 1400});
        auto* finish = parts.holder->AddComponent<LevelFinishPopup>();
        finish->_popup = parts.popup;
        finish->_popupBGImage = UiBuilder::MakeImage("Background", parts.panel, "", {960, 1400});
        // Plain marker names, which let a test tell from the sprite which background was chosen.
        finish->_popupBGLevelWinSprite = "Win";
        finish->_popupBGLevelLoseSprite = "Lose";
        auto object = [&](const char* name, GameObject* parent) { return GameObject::Create(name, parent); };
        auto text = [&](const char* name, GameObject* parent) {
            return object(name, parent)->AddComponent<Text>();
        };
        finish->_star1 = object("Star1", parts.panel);
        finish->_star2 = object("Star2", parts.panel);
        finish->_star3 = object("Star3", parts.panel);
        finish->_particles = object("Particles", parts.panel);
        // The particles are switched off here but the stars are not; the star test expects all
        // four to be hidden straight after Initialize.
        finish->_particles->SetActive(false);
        finish->_gainedMoneyText = text("Money", parts.panel);
        finish->_gainedTipText = text("Tip", parts.panel);
        finish->_servedCustomersText = text("Served", parts.panel);
        finish->_notServedCustomersText = text("NotServed", parts.panel);
        finish->_totalIncomeText = text("Income", parts.panel);
        finish->_totalCoinText = text("Coins", parts.panel);
        GameObject* extra = object("Extra", parts.panel);
        finish->_extraRewardsParent = extra;
        finish->_extraRewardCoin = object("Coin", extra);
        finish->_extraRewardGem = object("Gem", extra);
        finish->_extraRewardCoinText = text("CoinAmount", extra);
        finish->_extraRewardGemText = text("GemAmount", extra);
        // This group repeats the child names of the extra rewards. That does no harm, as the popup
        // is given pointers and no lookup by name is made here.
        GameObject* ad = object("Ad", parts.panel);
        finish->_adRewardParent = ad;
        finish->_adRewardIsClaimedTag = object("Claimed", ad);
        finish->_adRewardCoin = object("Coin", ad);
        finish->_adRewardGem = object("Gem", ad);
        finish->_adRewardCoinText = text("CoinAmount", ad);
        finish->_adRewardGemText = text("GemAmount", ad);
        auto* title = object("Title", parts.panel);
        // The Text is added first, so it is already on the object when LocalizeRtlText joins it.
        title->AddComponent<Text>();
        finish->_titleTextLocalize = title->AddComponent<LocalizeRtlText>();
        finish->_loseHint = object("LoseHint", parts.panel);
        driver.Step(1);
        return finish;
    }
};

TEST_F(LevelPopupsTest, TheLevelNumberIsDrawnWithTwoDigitPictures) {
    struct Case {
        int32_t level;
        const char* left;
        const char* right;
    };
    // Beyond two digits the number is clamped.
    const Case cases[] = {{1, "Digit0", "Digit1"},  {9, "Digit0", "Digit9"},  {10, "Digit1", "Digit0"},
                          {42, "Digit4", "Digit2"}, {99, "Digit9", "Digit9"}, {100, "Digit9", "Digit9"},
                          {123, "Digit9", "Digit9"}};
    // Each case gets a new popup, so a digit left from the case before cannot make it pass. Level
    // 42 splits into 4 and 2, level 9 gets a leading zero, and 123 is held at 99 and drawn as 9
    // and 9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        LevelStartPopup* start = MakeStartPopup();
        start->Initialize(c.level, {20, 40, 60}, [] {});
        EXPECT_EQ(start->_levelNumberLeftDigit.Image->sprite, c.left);
        EXPECT_EQ(start->_levelNumberRightDigit.Image->sprite, c.right);
    }
    // Clamping applies to the pictures alone: the log has to name the real number, 123, so that an
    // oversized level can still be recognised.
    bool logged = false;
    for (const auto& line : LogTexts()) {
        logged = logged || line.find("Level 123") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(LevelPopupsTest, EachTargetTextShowsItsCoinTargetAsFarAsBothGo) {
    struct Case {
        int texts;
        std::vector<int32_t> targets;
        std::vector<std::string> shown;
    };
    // The shorter of the two lists sets the limit. With two texts the third target is dropped;
    // with two targets the third text must be empty instead of keeping old content or showing a
    // zero.
    const Case cases[] = {{3, {100, 200, 300}, {"100", "200", "300"}},
                          {2, {100, 200, 300}, {"100", "200"}},
                          {3, {20, 40}, {"20", "40", ""}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts);
        LevelStartPopup* start = MakeStartPopup(c.texts);
        start->Initialize(12, c.targets, [] {});
        std::vector<std::string> shown;
        for (auto& text : start->_levelTargetTexts) {
            shown.push_back(text->text);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(LevelPopupsTest, TheStartPopupBobsForThreeSecondsThenContinuesBeforeItCloses) {
    LevelStartPopup* start = MakeStartPopup();
    bool popupOpenAtContinue = false;
    int continued = 0;
    // The callback records the popup's state at the moment it runs, because by the time the test
    // looks again the popup may have begun to close. The captures by reference are valid since the
    // clock is stepped inside this test.
    start->Initialize(3, {20, 40, 60}, [&] {
        ++continued;
        popupOpenAtContinue = start->_popup->IsActive() && !start->_popup->IsClosing();
    });
    EXPECT_TRUE(start->_popup->IsActive());
    // Samples on both sides of the three seconds: nothing at 2.9 s, and exactly one call by 3.1 s.
    driver.StepSeconds(2.9f);
    EXPECT_EQ(continued, 0);
    driver.StepSeconds(0.2f);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(popupOpenAtContinue);
    // Another second lets the closing finish, and the count shows that closing does not call the
    // callback again.
    driver.StepSeconds(1);
    EXPECT_FALSE(start->_popup->IsActive());
    EXPECT_EQ(continued, 1);
}

TEST_F(LevelPopupsTest, TheFinishPopupShowsTheWonStarsOneByOne) {
    struct Case {
        int32_t stars;
        const char* background;
    };
    // One star is enough for the winning background; zero stars is the one losing case.
    const Case cases[] = {{0, "Lose"}, {1, "Win"}, {2, "Win"}, {3, "Win"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        LevelFinishPopup* finish = MakeFinishPopup();
        // The stars are passed separately from the result, so the same result serves for all four
        // cases.
        finish->Initialize(LevelResult{2, 1, 30, 3, 0}, c.stars, std::nullopt, false);
        EXPECT_EQ(finish->_popupBGImage->sprite, c.background);
        EXPECT_TRUE(finish->_popup->IsActive());
        // Reads the objects anew on each call, in the order star 1, star 2, star 3, particles.
        auto shown = [finish] {
            return std::vector<bool>{finish->_star1->activeSelf(), finish->_star2->activeSelf(),
                                     finish->_star3->activeSelf(), finish->_particles->activeSelf()};
        };
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
        // The steps add up to 0.55, 1.3 and 1.8 s, so each sample falls 0.05 s after a star is
        // due.
        driver.StepSeconds(0.55f); // 0.5 s: the first star with the particles
        // The particles belong to the first star: with no stars they stay off through all three
        // samples.
        EXPECT_EQ(shown(), (std::vector<bool>{c.stars > 0, false, false, c.stars > 0}));
        driver.StepSeconds(0.75f); // 1.25 s: the second
        EXPECT_EQ(shown(), (std::vector<bool>{c.stars > 0, c.stars > 1, false, c.stars > 0}));
        driver.StepSeconds(0.5f); // 1.75 s: the third
        EXPECT_EQ(shown(), (std::vector<bool>{c.stars > 0, c.stars > 1, c.stars > 2, c.stars > 0}));
    }
    // Four popups were initialized, one of them for a lost level, so a loss counts toward the next
    // ad as well.
    EXPECT_EQ(InterstitialAdManager::CompletedLevelsAfterLastInterstitialAd(), 4);
}

TEST_F(LevelPopupsTest, TheFinishPopupShowsTheResultTheExtraRewardsAndTheAdBonusOnlyWhenGiven) {
    // Fills the wallet with 250 coins and 5 gems, which the total coin text below is compared
    // with.
    GeneralResourcesManager::Initialize(250, 5);
    Pelmora::Models::AdAfterWinLevelConfig adConfig;
    // No coins and three gems, so one ad reward covers both the hidden and the shown kind.
    adConfig.Rewards = GeneralResources{0, 3};
    LevelFinishPopup::AdAfterWinLevelConfig = adConfig;
    struct Case {
        const char* name;
        int32_t stars;
        std::optional<GeneralResources> extra;
        bool canWatchAd;
    };
    // Between them the cases give coins without gems, gems without coins, and no extra reward at
    // all. The ad configuration is set for all three, so canWatchAd alone decides whether its
    // group appears.
    const Case cases[] = {{"won, coins only", 2, GeneralResources{10, 0}, true},
                          {"won, gems only", 1, GeneralResources{0, 2}, false},
                          {"lost", 0, std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFinishPopup* finish = MakeFinishPopup();
        // Switched on beforehand so that the check further down proves Initialize hides it, and
        // not that it merely began hidden.
        finish->_adRewardIsClaimedTag->SetActive(true);
        finish->Initialize(LevelResult{3, 1, 66, 6, 0}, c.stars, c.extra, c.canWatchAd);
        EXPECT_EQ(finish->_gainedMoneyText->text, "66");
        EXPECT_EQ(finish->_gainedTipText->text, "6");
        EXPECT_EQ(finish->_servedCustomersText->text, "3");
        EXPECT_EQ(finish->_notServedCustomersText->text, "1");
        // Income is money plus tip: 66 + 6 = 72.
        EXPECT_EQ(finish->_totalIncomeText->text, "72");
        EXPECT_EQ(finish->_totalCoinText->text, "250"); // the wallet, the level's coins already in it
        EXPECT_EQ(finish->_extraRewardsParent->activeSelf(), c.extra.has_value());
        // Without a reward the optional is empty and must not be dereferenced; the hidden parent
        // is then all there is to check.
        if (c.extra) {
            EXPECT_EQ(finish->_extraRewardCoin->activeSelf(), c.extra->Coin > 0);
            EXPECT_EQ(finish->_extraRewardGem->activeSelf(), c.extra->Gem > 0);
            // The amount is written even when it is zero, so the text reads "0" while its object
            // is hidden.
            EXPECT_EQ(finish->_extraRewardCoinText->text, std::to_string(c.extra->Coin));
            EXPECT_EQ(finish->_extraRewardGemText->text, std::to_string(c.extra->Gem));
        }
        EXPECT_EQ(finish->_adRewardParent->activeSelf(), c.canWatchAd);
        // The title names the level and its outcome; a lost level's hint shows instead of stars.
        EXPECT_EQ(finish->_titleTextLocalize->TextProperties.Key,
                  c.stars >= 1 ? LevelFinishPopup::WinTitleKey : LevelFinishPopup::LoseTitleKey);
        // The hint is the exact opposite of a win: shown at zero stars and hidden from one star
        // up.
        EXPECT_EQ(finish->_loseHint->activeSelf(), c.stars < 1);
        if (c.extra) {
            // An amount of nothing shows no bare figure either.
            EXPECT_EQ(finish->_extraRewardCoinText->gameObject().activeSelf(), c.extra->Coin > 0);
            EXPECT_EQ(finish->_extraRewardGemText->gameObject().activeSelf(), c.extra->Gem > 0);
        }
        // Reached in the first case only. The reward of 0 coins and 3 gems hides the coin picture
        // with its text and shows the gem with "3".
        if (c.canWatchAd) {
            EXPECT_FALSE(finish->_adRewardCoin->activeSelf());
            EXPECT_FALSE(finish->_adRewardCoinText->gameObject().activeSelf());
            EXPECT_TRUE(finish->_adRewardGem->activeSelf());
            EXPECT_EQ(finish->_adRewardGemText->text, "3");
            EXPECT_FALSE(finish->_adRewardIsClaimedTag->activeSelf());
        }
    }
}

} // namespace
