/*
 * Runs the game from its loading scene and checks the services that come up with it: consent,
 * support, notifications, analytics and the account card. Each test sets up the platform service
 * it needs, starts the game, steps frames until the wanted state and then looks at what the
 * service recorded. Several tests restart the game to see what persists. A restart resets the
 * runtime, so signals, scenes and the notification service have to be set again before the next
 * StartGame.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "Models/Stage.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "platform/DesktopLocalNotifications.h"
#include "platform/IAnalytics.h"
#include "platform/IGoogleSignIn.h"
#include "platform/RecordingLocalNotifications.h"
#include "scenes/GameSignals.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneRegistry.h"
#include "shell/AnalyticsManager.h"
#include "shell/DialogPopup.h"
#include "shell/GoogleSignInCard.h"
#include "shell/GooglePlayPolicyPopup.h"
#include "shell/LocalNotificationManager.h"
#include "shell/LocalizationManager.h"
#include "shell/SupportPopup.h"
#include "state/GameplayProgressManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace std::chrono;
using Type = LocalNotificationManager::NotificationType;
using Market = Pelmora::Models::Market;

class StartupServicesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With 0.05 seconds a frame, Step(20) covers one second and Step(3) only 0.15.
        driver.SetFixedDelta(0.05f);
        ConnectGameSignals();
        RegisterAllScenes();
        // The fixture holds the recorder itself, so Restart can hand the same schedule to the next
        // run.
        notifications = std::make_shared<platform::RecordingLocalNotifications>();
        platform::LocalNotifications::Set(notifications);
    }
    void StartGame(Market market = Market::CafeBazaar) {
        // The market is set before the loading scene, so the start-up already runs under it.
        LoadingSceneOptions::market = market;
        engine::SceneManager::LoadSceneNow("Loading");
    }
    // A new process on the same device: nothing of the last one is left but the store and
    // the files of the data directory (and the system's schedule of notifications).
    void Restart() {
        // The reset has to come first: what is connected after it belongs to the new run.
        engine::Runtime::ResetAll();
        ConnectGameSignals();
        RegisterAllScenes();
        platform::LocalNotifications::Set(notifications);
    }
    static bool InMainMenu() {
        auto* active = engine::SceneManager::GetActiveScene();
        return active && active->name() == "MainMenu";
    }
    // Looked up afresh at each call, because a pointer kept across a restart would refer to the
    // old run. The true argument also finds the popup while it is inactive.
    static GooglePlayPolicyPopup* Policy() { return engine::FindObjectOfType<GooglePlayPolicyPopup>(true); }

    std::shared_ptr<platform::RecordingLocalNotifications> notifications;
};

TEST_F(StartupServicesTest, TheConsentIsAskedOnceInAGooglePlayBuildAndNeverInTheOthers) {
    for (Market market : {Market::CafeBazaar, Market::Myket}) {
        SCOPED_TRACE(static_cast<int>(market));
        StartGame(market);
        driver.Step(2);
        EXPECT_FALSE(Policy()->IsActive());
        // The menu is reached with nobody accepting anything, and no acceptance is written on the
        // way.
        ASSERT_TRUE(driver.StepUntil(InMainMenu, 20));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(GooglePlayPolicyPopup::AcceptedKey));
        Restart();
    }

    StartGame(Market::GooglePlayStore);
    // A full second passes here, far more than the two frames given to the other markets, and the
    // start-up still has not moved on.
    driver.Step(20);
    ASSERT_TRUE(Policy()->IsActive());
    EXPECT_FALSE(InMainMenu()) << "the start-up waits for the consent";
    Policy()->OnReadButtonClick();
    EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{"https://pelmora.example/privacy-policy"});
    EXPECT_TRUE(Policy()->IsActive()) << "reading leaves the popup open";
    Policy()->OnAcceptButtonClick();
    Policy()->OnAcceptButtonClick();  // a second tap while it closes does nothing more
    EXPECT_EQ(PlayerPrefsManager::GetString(GooglePlayPolicyPopup::AcceptedKey), "True");
    // The menu can only be reached now that the consent is given; before it the start-up stood
    // still.
    ASSERT_TRUE(driver.StepUntil(InMainMenu, 40));

    // The stored answer is what the next run goes by, since the popup object is gone.
    Restart();
    StartGame(Market::GooglePlayStore);
    driver.Step(2);
    EXPECT_FALSE(Policy()->IsActive()) << "accepted once: never asked again";
    EXPECT_TRUE(driver.StepUntil(InMainMenu, 20));
}

TEST_F(StartupServicesTest, TheSupportPopupOpensFromTheDialogAndOffersBothChannels) {
    StartGame();
    ASSERT_TRUE(driver.StepUntil(InMainMenu, 20));
    ASSERT_TRUE(SupportPopup::Instance);
    EXPECT_FALSE(SupportPopup::Instance->IsActive());
    DialogPopup::Instance->OnSupportButtonClick();
    driver.Step(10);
    EXPECT_TRUE(SupportPopup::Instance->IsActive());
    SupportPopup::Instance->OnTelegramButtonClick();
    SupportPopup::Instance->OnEmailButtonClick();
    EXPECT_EQ(engine::Application::OpenedUrls(),
              (std::vector<std::string>{"https://t.me/PelmoraSupport", "mailto:support@pelmora.example"}));
    // Closing takes some frames, so the popup is checked only after twenty of them.
    SupportPopup::Instance->_popup->OnBackButtonClick();
    driver.Step(20);
    EXPECT_FALSE(SupportPopup::Instance->IsActive());
}

TEST_F(StartupServicesTest, EachStartLeavesTwoAwayRemindersCountedFromThatStart) {
    StartGame();
    driver.Step(3);
    auto firstStart = engine::Clock::UtcNow();
    ASSERT_EQ(notifications->Scheduled().size(), 2u);
    // Counted from the first start, the two-day reminder would now be 18 hours away (48 - 30). The
    // checks below expect the full two days from the second start instead.
    engine::Clock::Advance(hours(30));
    Restart();
    StartGame();
    driver.Step(3);
    auto secondStart = engine::Clock::UtcNow();
    auto scheduled = notifications->Scheduled();
    // Two and not four: the reminders of the first run were cleared before the new ones were set.
    ASSERT_EQ(scheduled.size(), 2u);
    // The second start was noted three frames after the loading began, so the times may differ by
    // a fraction of a second.
    EXPECT_NEAR(duration<double>(scheduled[0].fireTime - secondStart).count(), 2 * 86400.0, 1.0);
    EXPECT_NEAR(duration<double>(scheduled[1].fireTime - secondStart).count(), 10 * 86400.0, 1.0);
    EXPECT_GT(secondStart, firstStart);
    // One cancellation for each start, the very first included.
    EXPECT_EQ(notifications->CancelAllCount(), 2);
    const auto& first = scheduled[0];
    EXPECT_EQ(first.title, LocalizationManager::GetLocalizedValue("notification_away_for_some_days_title"));
    EXPECT_EQ(scheduled[1].message, LocalizationManager::GetLocalizedValue("notification_away_for_some_days_message_3"));
    EXPECT_FALSE(first.title.empty());
    EXPECT_EQ(first.smallIcon, "ravoda_ruriz");
    EXPECT_EQ(first.largeIcon, "app_icon");
    EXPECT_FLOAT_EQ(first.smallIconColor[1], 0.5f);
    EXPECT_TRUE(first.sound && first.light && !first.vibration);
    EXPECT_GE(first.id, 0);
}

TEST_F(StartupServicesTest, WithoutPermissionNoReminderIsSetButLaterNotificationsStillGoToTheSystem) {
    // The answer is scripted before the game starts, because the start-up is what asks for
    // permission.
    notifications->ScriptPermission(platform::RecordingLocalNotifications::Answer::Deny);
    StartGame();
    driver.Step(3);
    EXPECT_TRUE(notifications->Scheduled().empty());
    // The daily reward's reminder moves with each registration: one is kept, the latest.
    for (double delay : {86400.0, 3600.0}) {
        LocalNotificationManager::RegisterNotification(Type::DailyReward, delay, "notification_daily_reward_title",
                                                       "notification_daily_reward_message", {});
    }
    LocalNotificationManager::RegisterNotification(Type::UpgradeFinish, 600, "notification_upgrade_finish_title",
                                                   "notification_upgrade_finish_message", {"Chairs"});
    auto scheduled = notifications->Scheduled();
    // Three registrations leave two entries: the second daily reward replaced the first, and the
    // upgrade stands beside it.
    ASSERT_EQ(scheduled.size(), 2u) << "one daily reward reminder";
    EXPECT_TRUE(scheduled[0].mayBeDropped);
    const auto inAnHour = engine::Clock::UtcNow() + std::chrono::hours{1};
    // The entry kept is the one with the delay of 3600 seconds, not the one of 86400, although it
    // was registered later and fires sooner.
    EXPECT_LT(std::chrono::abs(scheduled[0].fireTime - inAnHour), std::chrono::seconds{5}) << "the latest one";

    // A failure of the service does not reach the caller of RegisterNotification; it ends as a
    // line in the log.
    notifications->FailSchedulingWith("the service is gone");
    LocalNotificationManager::RegisterNotification(Type::UpgradeFinish, 600, "notification_upgrade_finish_title",
                                                   "notification_upgrade_finish_message", {"Chairs"});
    EXPECT_TRUE(engine::Log::Contains("Failed sending local notification: the service is gone"));
}

TEST_F(StartupServicesTest, ARunningUpgradeKeepsItsNotificationAcrossARestartAndTheRestIsCancelled) {
    // The desktop's service, whose schedule is a file of the data directory.
    auto desktop = [&] { return std::make_shared<platform::DesktopLocalNotifications>(dataDir.string(), false); };
    // Each call of desktop() makes a new object over the same data directory, so whatever a later
    // one knows must have come from the file.
    platform::LocalNotifications::Set(desktop());
    StartGame();
    ASSERT_TRUE(driver.StepUntil(InMainMenu, 20));
    Pelmora::Models::StageConfig kababi;
    kababi.Name = Pelmora::Models::Stage::Kababi;
    kababi.RefillableFoodInitialCount = 6;
    // The stage is unlocked first, then its item is upgraded. The end time goes into the saved
    // progress, and the notification is registered separately with the same four hours.
    GameplayProgressManager::UnlockStage(kababi);
    auto upgradeEnd = engine::Clock::UtcNow() + hours(4);
    GameplayProgressManager::UpgradeRestaurantItem(Pelmora::Models::Stage::Kababi, "Chairs", upgradeEnd);
    LocalNotificationManager::RegisterNotification(Type::UpgradeFinish, 4 * 3600.0, "notification_upgrade_finish_title",
                                                   "notification_upgrade_finish_message", {"Chairs"});
    auto before = platform::LocalNotifications::Current().Scheduled();
    // The two away reminders of the start, then the upgrade, which therefore has index 2.
    ASSERT_EQ(before.size(), 3u);

    // Five minutes later the game starts again: the system kept the schedule.
    engine::Clock::Advance(minutes(5));
    // Restart is not used here, because it would install the recording service in place of the
    // desktop one.
    engine::Runtime::ResetAll();
    ConnectGameSignals();
    RegisterAllScenes();
    auto service = desktop();
    platform::LocalNotifications::Set(service);
    auto kept = service->Scheduled();
    // Read before the game starts, so this is the schedule as the file kept it, ids included.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2].id, before[2].id);

    StartGame();
    driver.Step(3);
    auto after = service->Scheduled();
    ASSERT_EQ(after.size(), 3u) << "two new away reminders and the running upgrade";
    for (const auto& n : after) {
        // Ids are compared across the two runs: with none in common, even the upgrade's entry is a
        // new one and not the old one left in place.
        for (const auto& old : before) EXPECT_NE(n.id, old.id) << "what the last run scheduled was cancelled";
    }
    const platform::LocalNotification* upgrade = nullptr;
    for (const auto& n : after) {
        // The upgrade is found by its title, so the test does not depend on its place in the new
        // schedule.
        if (n.title == LocalizationManager::GetLocalizedValue("notification_upgrade_finish_title")) upgrade = &n;
    }
    ASSERT_TRUE(upgrade);
    // The new entry aims at the stored end of the upgrade. Five minutes have gone, so about 3
    // hours 55 minutes remain; repeating the original delay of four hours would miss by those five
    // minutes.
    EXPECT_NEAR(duration<double>(upgrade->fireTime - upgradeEnd).count(), 0, 1.0);
    // The bare "Chairs" from the registration becomes the localized name of the item, looked up by
    // stage and item together.
    EXPECT_EQ(upgrade->message, LocalizationManager::GetLocalizedValue(
                                    "notification_upgrade_finish_message",
                                    {LocalizationManager::GetLocalizedValue("restaurant_item_Kababi_Chairs")}));

    // Once due, the desktop shows it (the log, and its notification service if there is one).
    engine::Clock::Advance(hours(4));
    driver.Step(2);
    EXPECT_TRUE(engine::Log::Contains(std::string(platform::DesktopLocalNotifications::ShownLog) + upgrade->title +
                                      " | " + upgrade->message));
    EXPECT_EQ(service->Scheduled().size(), 2u);
    // A further service object reads the file again, so the shown entry was removed there too and
    // cannot appear a second time after a restart.
    EXPECT_EQ(desktop()->Scheduled().size(), 2u) << "the file holds what is left";
}

TEST_F(StartupServicesTest, AnalyticsStartsWithTheStartUpAndTakesTheTutorialEvents) {
    auto recorder = std::make_shared<platform::AnalyticsRecorder>(dataDir.string());
    // Installed before the start, so that the start-up initializes this recorder.
    platform::Analytics::Set(recorder);
    StartGame();
    driver.Step(2);
    EXPECT_TRUE(recorder->IsInitialized());
    AnalyticsManager::TutorialDesignEvent("Kababi_Brazier", "step_2");
    // The colon separates the parts of an event id, so this name would yield eight parts with the
    // prefix and the step. It is refused, and the list holds only the first event.
    AnalyticsManager::TutorialDesignEvent("Bad:Id:With:Too:Many:Parts", "Start");
    EXPECT_EQ(recorder->DesignEvents(), std::vector<std::string>{"Tutorial:Kababi_Brazier:step_2"});
    EXPECT_TRUE(std::filesystem::exists(dataDir / platform::AnalyticsRecorder::FileName));
}

TEST_F(StartupServicesTest, TheAccountCardSignsInWithThePickedAccountOrCancels) {
    platform::GoogleSignIn::Set(
        std::make_shared<platform::LocalGoogleSignIn>(std::vector<std::string>{"a@example.com", "b@example.com"}));
    StartGame();
    ASSERT_TRUE(driver.StepUntil(InMainMenu, 20));
    ASSERT_TRUE(GoogleSignInCard::Instance);
    std::vector<platform::GoogleSignInOutcome> outcomes;
    // The callback writes into the local list, which collects the outcomes of both requests in
    // order.
    auto record = [&](platform::GoogleSignInOutcome o) { outcomes.push_back(std::move(o)); };
    platform::GoogleSignIn::Current().SignIn(record);
    driver.Step(10);
    ASSERT_TRUE(GoogleSignInCard::Instance->IsActive());
    ASSERT_EQ(GoogleSignInCard::Instance->_accountLabels.size(), 2u);
    EXPECT_EQ(GoogleSignInCard::Instance->_accountLabels[1]->Text(), "b@example.com");
    GoogleSignInCard::Instance->OnAccountButtonClick(1);
    GoogleSignInCard::Instance->OnAccountButtonClick(0);  // closing: a second pick counts for nothing
    // Asked again without a frame in between, while the card is still closing; the request must
    // still get an outcome of its own.
    platform::GoogleSignIn::Current().SignIn(record);
    driver.Step(10);
    GoogleSignInCard::Instance->_popup->OnBackButtonClick();  // the back key cancels
    driver.Step(10);
    EXPECT_FALSE(GoogleSignInCard::Instance->IsActive());
    // One outcome for each request: the extra pick neither added one nor changed the first.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].status, platform::GoogleSignInOutcome::Status::Succeeded);
    EXPECT_EQ(outcomes[0].email, "b@example.com");
    EXPECT_EQ(outcomes[1].status, platform::GoogleSignInOutcome::Status::Cancelled);
}

} // namespace
