// A festival run played headless in the Tarvashi kitchen, opened on top of the main menu the
// way the festival menu opens it: the shift, its difficulty steps and time bonuses, the
// extra-time offer after the countdown, and the one end of the run with its queued result.
#include <gtest/gtest.h>

#include "Models/FoodFestivalFinishRun.h"
#include "Models/FoodFestivalGetAdditionalTimeAfterLoss.h"
#include "engine/AudioSource.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "festival/FoodFestivalManager.h"
#include "festival/FoodFestivalUpgradeKitchenEquipmentPopup.h"
#include "shell/DialogPopup.h"
#include "shell/SoundManager.h"
#include "state/GameplayStaticData.h"
#include "state/GeneralResourcesManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/festival/RunTestSupport.h"

namespace {

using namespace engine;
using namespace Pelmora::Models;

class RunLoopTest : public runtest::RunTest {
protected:
    static int32_t Coins() { return PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey); }
    static int32_t Gems() { return PlayerPrefsManager::GetInt(GeneralResourcesManager::GemKey); }
    static DialogPopup& Dialog() { return *DialogPopup::Instance; }
    // Steps until the dialog has opened (it tweens in on real time).
    void WaitForDialog() {
        ASSERT_TRUE(DialogPopup::Instance);
        ASSERT_TRUE(driver.StepUntil([] { return DialogPopup::Instance->IsActive(); }, 10));
        driver.Step(10);
    }

    // A festival whose first countdown is `seconds` and whose offers give 5 s each.
    static FoodFestival ShortFestival(int32_t seconds) {
        FoodFestival festival = runtest::TarvashiFestival();
        festival.FoodFestivalConfig->GameplayInitialTime = seconds;
        for (auto& offer : *festival.FoodFestivalConfig->AdditionalTimeAfterLossOffers) {
            offer.Time = 5;
        }
        return festival;
    }

    const FoodFestivalFinishRun* FinishRun() const {
        auto runs = Queued<FoodFestivalFinishRun>();
        EXPECT_LE(runs.size(), 1u) << "a run is reported once";
        return runs.empty() ? nullptr : runs.back();
    }
};

TEST_F(RunLoopTest, ARunPlaysThroughTwoDifficultyStepsWithTimeBonusesToItsEnd) {
    SoundManager::MusicVolume = 0.4f;
    PlayerPrefs::SetFloat(SoundManager::MusicVolumePreference, 0.4f);
    OpenRun();
    // The menu is gone, the run's tables are the festival's, the music is back at the
    // player's volume and the setting untouched.
    EXPECT_FALSE(SceneManager::IsSceneLoaded("MainMenu"));
    EXPECT_TRUE(GameplayStaticData::IsFoodFestivalGameplay());
    ASSERT_TRUE(SoundManager::Instance);
    EXPECT_FLOAT_EQ(SoundManager::Instance->_musicAudioSource->volume(), 0.4f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundManager::MusicVolumePreference, 1), 0.4f);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("MainMenu"));
    EXPECT_EQ(Header()->timer()->_remainingTimeText->text, "01:00");
    ASSERT_TRUE(Manager()->currentDifficultyLevel());
    EXPECT_EQ(Manager()->currentDifficultyLevel()->Level, 0);
    // Every spot asked for a customer as the shift began.
    for (auto& spot : Spots()->customerSpots()) {
        EXPECT_TRUE(spot->HasActiveCustomer());
    }

    // Level 0: one tipping customer (7 + 3 s), one served after the tip window (7 s).
    EXPECT_TRUE(ServeNextCustomer(0));
    EXPECT_FALSE(ServeNextCustomer(10.5f));
    EXPECT_EQ(Manager()->servedCustomerCount(), 2);
    EXPECT_EQ(Manager()->currentDifficultyLevel()->Level, 1);
    EXPECT_EQ(Manager()->servedCustomersInCurrentDifficulty(), 0);
    // The step offers a free upgrade; the run stands still until one is chosen.
    EXPECT_TRUE(TakeOfferedUpgrade());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    LandTimeParticles();
    EXPECT_EQ(Header()->TotalTime(), 60 + 10 + 7);
    EXPECT_EQ(Header()->_servedCustomersText->text, "2");

    // Level 1, then level 2, the last, which stays. Those who waited past their tip window
    // bring 7 s, the others 10 s.
    int32_t expectedTotal = 60 + 10 + 7;
    int upgrades = 0;
    for (int i = 0; i < 4; ++i) {
        expectedTotal += ServeNextCustomer(0) ? 10 : 7;
        upgrades += TakeOfferedUpgrade() ? 1 : 0;
    }
    // Level 1's step, and level 2's, which stays but still offers one.
    EXPECT_EQ(upgrades, 2);
    EXPECT_EQ(Manager()->servedCustomerCount(), 6);
    EXPECT_EQ(Manager()->currentDifficultyLevel()->Level, 2);
    LandTimeParticles();
    EXPECT_EQ(Header()->TotalTime(), expectedTotal);

    // The goal is reached: when the countdown ends no time is offered, the run ends.
    RunOutTheClock();
    EXPECT_TRUE(Manager()->isLevelFinished());
    EXPECT_FALSE(Dialog().IsActive());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(FinishRun(), nullptr) << "queued after the 2 s wait";
    driver.StepSeconds(2.1f);

    const FoodFestivalFinishRun* run = FinishRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->FestivalID, 7);
    EXPECT_EQ(run->ServedCustomers, 6);
    EXPECT_EQ(run->TotalTime, expectedTotal);
    EXPECT_EQ(run->UsedAdditionalTimeOfferCount, 0);
    // One dish made and nothing held: the rewards are what the second dish needs.
    ASSERT_TRUE(run->RawMaterialRewards);
    ASSERT_EQ(run->RawMaterialRewards->size(), 2u);
    EXPECT_EQ((*run->RawMaterialRewards)[0].Id, 2);
    EXPECT_EQ((*run->RawMaterialRewards)[0].Count, 2);
    EXPECT_EQ((*run->RawMaterialRewards)[1].Id, 3);
    EXPECT_EQ((*run->RawMaterialRewards)[1].Count, 1);
    EXPECT_EQ(run->CoinReward, 0);
    EXPECT_EQ(run->GemReward, 0);
    EXPECT_EQ(FoodFestivalManager::HighscoreServedCustomers, 6);
    EXPECT_EQ(FoodFestivalManager::InventoryCount(2), 2);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(Gems(), 5);
    EXPECT_FALSE(FoodFestivalGameplayManager::IsInGameplay);
    EXPECT_TRUE(Manager()->_finishRunPopup->_popup->IsActive());
    EXPECT_EQ(Manager()->_finishRunPopup->_servedCustomersText->text, "6");
}

TEST_F(RunLoopTest, ExtraTimeIsOfferedAtEachTimeOverUntilRefused) {
    GeneralResourcesManager::Initialize(100, 10);
    OpenRun(ShortFestival(5));
    RunOutTheClock();
    ASSERT_TRUE(Manager()->isTimeOverPending());
    WaitForDialog();
    // The run stands still while the question is open.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Time::pauseCount(), 1);
    EXPECT_EQ(Dialog()._titleTextLocalize->TextProperties.Key, "dialog_popup_food_festival_time_over_title");
    EXPECT_EQ(Dialog()._messageTextLocalize->TextProperties.Key,
              "dialog_popup_food_festival_time_over_message_2");
    EXPECT_EQ(Dialog()._iconImage->sprite, Dialog()._coinIconSprite);
    Dialog().OnYesButtonClick();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Manager()->nextAdditionalTimeAfterLossOfferIndex(), 1);

    // The second offer, in gems, is the one repeated from then on.
    for (int bought = 1; bought <= 2; ++bought) {
        RunOutTheClock();
        WaitForDialog();
        EXPECT_EQ(Dialog()._messageTextLocalize->TextProperties.Key,
                  "dialog_popup_food_festival_time_over_message_3");
        EXPECT_EQ(Dialog()._iconImage->sprite, Dialog()._gemIconSprite);
        if (bought == 1) {
            Dialog().OnYesButtonClick();
            EXPECT_EQ(Gems(), 5);
        } else {
            Dialog().OnNoButtonClick();
        }
    }
    EXPECT_TRUE(Manager()->isLevelFinished());
    EXPECT_EQ(Time::pauseCount(), 0);

    const auto bought = Queued<FoodFestivalGetAdditionalTimeAfterLoss>();
    ASSERT_EQ(bought.size(), 2u);
    EXPECT_EQ(bought[0]->FestivalID, 7);
    EXPECT_EQ(bought[0]->OfferIndex, 0);
    EXPECT_EQ(bought[1]->OfferIndex, 1);
    driver.StepSeconds(2.1f);
    const FoodFestivalFinishRun* run = FinishRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->FestivalID, 7);
    EXPECT_EQ(run->ServedCustomers, 0);
    EXPECT_EQ(run->TotalTime, 5 + 5 + 5);
    EXPECT_EQ(run->UsedAdditionalTimeOfferCount, 2);
    // No milestone reached: nothing is rewarded.
    ASSERT_TRUE(run->RawMaterialRewards);
    EXPECT_TRUE(run->RawMaterialRewards->empty());
    EXPECT_EQ(run->CoinReward, 0);
    EXPECT_EQ(run->GemReward, 0);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Gems(), 5);
}

TEST_F(RunLoopTest, TheLastOfferRepeatsUntilTheWalletCannotPayThenTheRunEnds) {
    GeneralResourcesManager::Initialize(100, 10);
    OpenRun(ShortFestival(5));
    for (int i = 0; i < 3; ++i) {
        RunOutTheClock();
        WaitForDialog();
        Dialog().OnYesButtonClick();
    }
    // With no gems left the next time-over asks nothing.
    RunOutTheClock();
    EXPECT_TRUE(Manager()->isLevelFinished());
    driver.Step(10);
    EXPECT_FALSE(Dialog().IsActive());
    EXPECT_EQ(Time::pauseCount(), 0);
    std::vector<int32_t> indexes;
    for (const auto* action : Queued<FoodFestivalGetAdditionalTimeAfterLoss>()) {
        indexes.push_back(action->OfferIndex);
    }
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Gems(), 0);
}

TEST_F(RunLoopTest, AnOfferTheWalletCanNoLongerPayAtTheTapEndsTheRunAsNoDoes) {
    OpenRun(ShortFestival(5));
    RunOutTheClock();
    WaitForDialog();
    // A server reply replaces the wallet while the question is open.
    GeneralResourcesManager::DecreasePlayerResources(60, 0);
    Dialog().OnYesButtonClick();
    EXPECT_TRUE(Manager()->isLevelFinished());
    EXPECT_TRUE(Queued<FoodFestivalGetAdditionalTimeAfterLoss>().empty());
    EXPECT_EQ(Coins(), 40);
    EXPECT_EQ(Time::pauseCount(), 0);
    driver.StepSeconds(2.1f);
    ASSERT_NE(FinishRun(), nullptr);
    EXPECT_EQ(FinishRun()->UsedAdditionalTimeOfferCount, 0);
    EXPECT_EQ(FinishRun()->TotalTime, 5);
}

TEST_F(RunLoopTest, AnOfferThePlayerCannotAffordIsNotShown) {
    GeneralResourcesManager::Initialize(99, 5);
    OpenRun(ShortFestival(5));
    RunOutTheClock();
    EXPECT_TRUE(Manager()->isLevelFinished());
    driver.Step(10);
    EXPECT_FALSE(Dialog().IsActive());
    EXPECT_EQ(Time::pauseCount(), 0);
    EXPECT_EQ(Coins(), 99);
}

TEST_F(RunLoopTest, TheTimeOverQuestionAndTheUpgradeOfferEachHoldTheirOwnPause) {
    FoodFestival festival = ShortFestival(20);
    for (auto& level : *festival.FoodFestivalConfig->DifficultyLevels) {
        level.RequiredCustomersToBeServedToLevelUp = 1;
    }
    OpenRun(festival);
    ServeNextCustomer(0);
    ASSERT_TRUE(FoodFestivalUpgradeKitchenEquipmentPopup::CanUpgrade);
    // The countdown ends in the same frame as the step up.
    Manager()->OnTimeOver();
    WaitForDialog();
    EXPECT_EQ(Time::pauseCount(), 2);
    // Choosing the upgrade leaves the run held by the open question...
    EXPECT_TRUE(TakeOfferedUpgrade());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // ...and its answer lets it go on.
    Dialog().OnYesButtonClick();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Time::pauseCount(), 0);

    // The other way round: the question answered first, the upgrade still holds the run.
    ServeNextCustomer(0);
    ASSERT_TRUE(FoodFestivalUpgradeKitchenEquipmentPopup::CanUpgrade);
    Manager()->OnTimeOver();
    WaitForDialog();
    Dialog().OnYesButtonClick();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "the upgrade offer still holds the run";
    EXPECT_TRUE(TakeOfferedUpgrade());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(RunLoopTest, ALateTimeOverReleaseOrRequestAfterTheEndChangesNothing) {
    GeneralResourcesManager::Initialize(99, 5);
    OpenRun(ShortFestival(5));
    RunOutTheClock();
    ASSERT_TRUE(Manager()->isLevelFinished());
    driver.StepSeconds(2.1f);
    const size_t queued = GameplayActionsManager::GameplayActions().size();
    const int32_t served = Manager()->servedCustomerCount();
    const int32_t notServed = Manager()->notServedCustomerCount();
    const int32_t total = Header()->TotalTime();

    Manager()->OnTimeOver();
    Manager()->OnCustomerReleased({.IsServed = true, .ServedOrdersCount = 1, .Money = 10, .Tip = 1});
    Manager()->OnCustomerReleased({.IsServed = false, .ServedOrdersCount = 1, .Money = 10});
    Manager()->ToGetNextCustomer(0);
    driver.StepSeconds(2);

    EXPECT_FALSE(Dialog().IsActive());
    EXPECT_EQ(Time::pauseCount(), 0);
    EXPECT_EQ(Manager()->servedCustomerCount(), served);
    EXPECT_EQ(Manager()->notServedCustomerCount(), notServed);
    EXPECT_EQ(Header()->TotalTime(), total);
    EXPECT_EQ(Header()->servedCustomerCount(), 0);
    EXPECT_EQ(GameplayActionsManager::GameplayActions().size(), queued);
    for (auto& spot : Spots()->customerSpots()) {
        EXPECT_FALSE(spot->HasActiveCustomer());
    }
}

TEST_F(RunLoopTest, ARunSceneOpenedWithNoFestivalHeldGoesBackToTheMenu) {
    FoodFestivalManager::FoodFestivalData.reset();
    SceneManager::LoadSceneNow("TarvashiFoodFestival");
    ASSERT_TRUE(driver.StepUntil([] { return SceneManager::IsSceneLoaded("MainMenu"); }, 10));
    driver.Step(2);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("TarvashiFoodFestival"));
    EXPECT_FALSE(FoodFestivalGameplayManager::IsInGameplay);
    EXPECT_EQ(LogLinesAmong({"A festival run scene was opened with no festival held"}).size(), 1u);
}

TEST_F(RunLoopTest, LeavingTheRunWhileTheQuestionIsOpenLeavesTheGameRunning) {
    OpenRun(ShortFestival(5));
    RunOutTheClock();
    WaitForDialog();
    ASSERT_EQ(Time::pauseCount(), 1);
    SceneManager::LoadScene("MainMenu");
    driver.Step(2);
    EXPECT_EQ(Time::pauseCount(), 0);
    EXPECT_FALSE(FoodFestivalGameplayManager::IsInGameplay);
}

// The back key asks whether to quit; the run waits for the answer: its countdown and its
// customers' patience stand still under the question, and No lets them go on.
TEST_F(RunLoopTest, TheQuitQuestionOfTheBackKeyHoldsTheRunUntilItIsAnswered) {
    OpenRun(ShortFestival(60));
    CustomerSpot* customer = NextWaitingCustomer();
    ASSERT_NE(customer, nullptr);
    driver.StepSeconds(1);
    const float before = Header()->timer()->remainingTime();
    driver.PressKey(KeyCode::Escape);
    WaitForDialog();
    ASSERT_TRUE(Dialog().IsActive());
    EXPECT_EQ(Time::pauseCount(), 1);
    const float remaining = Header()->timer()->remainingTime();
    const float patience = customer->elapsedSeconds();
    EXPECT_GE(remaining, before - 0.1f) << "held from the frame of the press on";
    driver.StepSeconds(8);
    EXPECT_FLOAT_EQ(Header()->timer()->remainingTime(), remaining) << "the clock stood still";
    EXPECT_FLOAT_EQ(customer->elapsedSeconds(), patience) << "so did the customer's patience";
    // The back key answers No.
    driver.PressKey(KeyCode::Escape);
    driver.Step(2);
    EXPECT_EQ(Time::pauseCount(), 0);
    driver.StepSeconds(2);
    EXPECT_LT(Header()->timer()->remainingTime(), remaining - 1);
    EXPECT_GT(customer->elapsedSeconds(), patience);

    // A question replaced by another dialog no longer holds the run.
    driver.PressKey(KeyCode::Escape);
    WaitForDialog();
    ASSERT_EQ(Time::pauseCount(), 1);
    Dialog().ShowMessageWithOKButton(DialogPopupIcon::ZividuVidod, nullptr, "t", "m", {});
    EXPECT_EQ(Time::pauseCount(), 0);
}

} // namespace
