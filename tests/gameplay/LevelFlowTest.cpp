#include <algorithm>

#include "tests/support/game/CustomerOrders.h"
#include "platform/IAnalytics.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <chrono>
#include <thread>
#include <tuple>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "Models/FinishLevel.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "gameplay/level/LevelStartPopup.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "gameplay/tutorial/TutorialPopup.h"
#include "gameplay/tutorial/TutorialStepData.h"
#include "menu/AchievementsManager.h"
#include "tests/support/game/ProgressReports.h"
#include "menu/StageSceneManager.h"
#include "shell/BackButtonManager.h"
#include "shell/LocalizationManager.h"
#include "shell/SoundManager.h"
#include "shop/InterstitialAdManager.h"
#include "state/EncryptionManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GameplayStaticData.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/EncryptionManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/gameplay/KillingStore.h"
#include "tests/gameplay/KitchenTest.h"
#include "scenes/KababiGameplayScene.h"
#include "scenes/KababiStageScene.h"

namespace {


using namespace engine;
using namespace Pelmora::Models;

// Three customers worth 22, 25 and 19 coins, with a delay after the first. From these sums Tomato
// costs 3, KababKoobideh 16 and Rice 6. The 66 coins pass the last target of 60 even before tips,
// so serving all three earns three stars. A changed order or target changes the sums in the tests
// too.
constexpr const char* WinLevel = R"({"extraCustomersDataFileName":"","coinTargets":[20,40,60],"time":120,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":{"coin":10,"gem":1},"customers":[
 {"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["Rice","KababKoobideh"]]},
 {"isDelay":true,"time":2,"tipMaxSeconds":0,"orders":[]},
 {"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["Rice","KababKoobideh","Tomato"]]},
 {"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["KababKoobideh","Tomato"]]}]})";

// The level clock of 5 s is far shorter than either customer's 30 s of patience, so with nobody
// served it is the clock that ends this level. It does offer extra rewards, which lets the losing
// test tell withheld rewards from rewards that were never configured.
constexpr const char* SlowLevel = R"({"extraCustomersDataFileName":"","coinTargets":[20,40,60],"time":5,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":0,
 "extraRewards":{"coin":10,"gem":1},"customers":[
 {"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["Rice"]]},
 {"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["Tomato"]]}]})";

// Its extraCustomersDataFileName has to equal the last part of the key under which SetUp installs
// the pool below, so that the pool is found.
constexpr const char* ExtraLevel = R"({"extraCustomersDataFileName":"kababi_test_extra","coinTargets":[20,40,60],
 "time":60,"orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[{"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["Rice"]]}]})";

// The pool's time of 50 is shared among its three real customers; delays do not count, so one
// share is 50 / 3 = 16.67. Taking two customers also takes the delay in front of each, which makes
// four entries.
constexpr const char* ExtraPool = R"({"time":50,"customers":[
 {"isDelay":true,"time":1,"tipMaxSeconds":0,"orders":[]},
 {"isDelay":false,"time":20,"tipMaxSeconds":10,"orders":[["Rice"]]},
 {"isDelay":true,"time":2,"tipMaxSeconds":0,"orders":[]},
 {"isDelay":false,"time":20,"tipMaxSeconds":10,"orders":[["Tomato"]]},
 {"isDelay":false,"time":20,"tipMaxSeconds":10,"orders":[["KababKoobideh"]]}]})";

// One customer of 25 coins who tips only within 3 s.
constexpr const char* TipLevel = R"({"extraCustomersDataFileName":"","coinTargets":[20,40,60],"time":60,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[{"isDelay":false,"time":30,"tipMaxSeconds":3,"orders":[["Rice","KababKoobideh","Tomato"]]}]})";

constexpr const char* OrderTutorials[] = {"Kababi_Order_Rice", "Kababi_Order_Bread", "Kababi_Order_Ash"};

// Every committed row of the store's file as another connection sees it.
std::map<std::string, std::string> CommittedRows() {
    // SQLite hides an open transaction from other connections, so writes that are not yet
    // committed do not show up here as changed rows.
    return testsupport::CommittedStoreRows(PlayerPrefs::FilePath());
}

class LevelFlowTest : public kitchentest::KitchenTest {
protected:
    // The stage's upgrades with one restaurant item, "Chairs", whose one upgrade brings these
    // customer stats; returns the player's item, that upgrade finished.
    static StageItem InstallFinishedChairs(UpgradesConfig& config,
                                           const decltype(RestaurantItemUpgrade::CustomerStatsIncrease)& increase) {
        RestaurantItem chairs;
        chairs.Name = "Chairs";
        RestaurantItemUpgrade upgrade;
        upgrade.CustomerStatsIncrease = increase;
        chairs.Upgrades = {upgrade};
        config.Restaurant = {chairs};
        StageSceneManager::UpgradesConfig = config;
        StageItem owned;
        owned.Name = "Chairs";
        owned.Level = 1;
        owned.UpgradeTimeString = "2025,12,31,00,00,00";
        return owned;
    }
    void SetUp() override {
        KitchenTest::SetUp();
        EventSystem::Install();
        Time::SetTimeScale(1);

        GameplayConfigsManager::Initialize();
        GameplayConfigsManager::UpdateGameplayConfigs(
            std::string("9.9.9"), std::vector<ChangedGameplayConfig>{{"kababi\\levels\\kababi_test", WinLevel},
                                                             {"kababi\\levels\\kababi_slow", SlowLevel},
                                                             {"kababi\\levels\\kababi_extra", ExtraLevel},
                                                             {"kababi\\levels\\kababi_test_extra", ExtraPool},
                                                             {"kababi\\levels\\kababi_tip", TipLevel}});
        GeneralResourcesManager::Initialize(100, 5);
        LevelUpManager::Initialize(1, 0);
        GameplayActionsManager::Initialize();
        InstallKababiProgress({});
        // Tutorials seen before: a level plays without them unless a test asks for one.
        for (const char* item : {"KababKoobideh", "JujehKabab", "KababBarg", "Tomato", "Orange", "Herbs", "Bread", "Rice",
                                 "Ash", "Doogh", "Brazier", "Furnace", "AshPot", "RicePot"}) {
            PlayerPrefsManager::SetInt(std::string("IsSeenTutorial_Kababi_") + item, 1);
        }
        for (const char* id : OrderTutorials) {
            PlayerPrefsManager::SetInt(std::string("IsSeenTutorial_") + id, 1);
        }
        PlayerPrefsManager::SetInt("IsSeenTutorial_Achievement", 1);

        SceneManager::RegisterScene("MainMenu", [](Scene&) {});
        SceneManager::RegisterScene("Kababi", BuildKababiStageScene);
        SceneManager::RegisterScene("KababiGameplay", BuildKababiGameplayScene);
    }
    void TearDown() override {
        KitchenTest::TearDown();
    }

    // Replaces the whole progress with one unlocked stage, so a second call in a test discards
    // what the first installed. `stars` has one entry per won level, and an empty list means
    // nothing is won yet. Tasks and achievements are set to empty lists, not left unset.
    void InstallKababiProgress(std::vector<int32_t> stars, std::vector<StageItem> items = {}) {
        GameplayProgress progress;
        UnlockedStageData data;
        data.Stage = Stage::Kababi;
        data.StageItems = items;
        data.LevelsStars = stars;
        data.TasksData = std::vector<TaskData>{};
        progress.UnlockedStagesData = std::vector<UnlockedStageData>{data};
        progress.AchievementsData = std::vector<AchievementData>{};
        GameplayProgressManager::Initialize(progress);
        progressreports::CountEveryReport(Stage::Kababi);
    }

    // From the level map: the menu and the stage are open, then the level loads on top.
    void OpenLevel(const std::string& file, int number = 1) {
        SceneManager::LoadSceneNow("MainMenu");
        SceneManager::LoadSceneNow("Kababi", LoadSceneMode::Additive);
        // The level loader reads the number and the file from these static fields, so both have to
        // be set before the gameplay scene is loaded. They keep their values afterwards, which is
        // why a restart that loads the scene alone plays the same level.
        GameplaySceneInitializer::LevelNumber = number;
        GameplaySceneInitializer::LevelFileName = file;
        SceneManager::LoadSceneNow("KababiGameplay", LoadSceneMode::Additive);
        SceneManager::SetActiveScene(SceneManager::GetSceneByName("KababiGameplay"));
    }
    void StartPlaying() {
        ASSERT_TRUE(driver.StepUntil([] { return GameplayManager::IsInGameplay; }, 300)); }

    CustomerSpotsManager* Row() const { return GameplayManager::Instance->_customerSpotsManager.get(); }

    // Hands the next waiting customer every order once its patience has run `waitSeconds`,
    // then collects the money.
    void ServeNextCustomer(float waitSeconds = 0) {
        CustomerSpot* waiting = nullptr;
        ASSERT_TRUE(driver.StepUntil(
            [&] {
                for (auto& spot : Row()->customerSpots()) {
                    if (spot->IsWaitingForOrders()) {
                        waiting = spot.get();
                        return true;
                    }
                }
                return false;
            },
            400));
        ASSERT_TRUE(driver.StepUntil([&] { return waiting->elapsedSeconds() >= waitSeconds; }, 2000));
        auto* bubble = waiting->ordersManager();
        const std::vector<FoodSet> orders = testsupport::CustomerOrders(*bubble);
        for (auto& order : orders) {
            ASSERT_TRUE(bubble->CanFoodSetBeDroppedHere(order));
            bubble->OnDrop(order);
        }
        ASSERT_TRUE(waiting->customerMoney()->IsShown());
        waiting->customerMoney()->OnMoneyClick();
    }

    // Returns the last matching action, since the loop does not stop at the first; after a restart
    // with a second win this is the newer one. The key is compared before the static_cast, which
    // itself checks nothing. The pointer belongs to the queue, and null means that no finish is
    // queued.
    const FinishLevel* QueuedFinishLevel() const {
        const FinishLevel* found = nullptr;
        for (auto& action : GameplayActionsManager::GameplayActions()) {
            if (action && action->UnionKey() == FinishLevel::Key) {
                found = static_cast<const FinishLevel*>(action.get());
            }
        }
        return found;
    }
};

TEST_F(LevelFlowTest, AWonLevelWithThreeStarsIsRecordedQueuedAndRewarded) {
    OpenLevel("kababi_test");
    StartPlaying();
    EXPECT_FALSE(SceneManager::IsSceneLoaded("MainMenu"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Kababi"));
    ASSERT_TRUE(GameplayManager::LevelConfig);
    EXPECT_EQ(GameplayManager::LevelConfig->Customers.size(), 4u);
    auto* header = GameplayManager::Instance->_headerManager.get();
    EXPECT_EQ(header->timer()->_remainingTimeText->text, "02:00");
    // The first entry went to spot 0 at once, the delay to spot 1, the third to spot 2.
    EXPECT_EQ(header->remainingCustomersCount(), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundManager::MusicVolumePreference, 1), 1);

    for (int i = 0; i < 3; ++i) {
        ServeNextCustomer();
    }
    auto* manager = GameplayManager::Instance;
    EXPECT_TRUE(manager->isLevelFinished());
    // The tip is a tenth of the price, rounded for each customer separately: 2.2, 2.5 and 1.9 all
    // become 2, which makes 6. Rounding the sum of 6.6 instead would give 7.
    EXPECT_EQ(manager->totalGainedMoney(), 22 + 25 + 19);
    EXPECT_EQ(manager->totalGainedTip(), 2 + 2 + 2);
    EXPECT_EQ(manager->totalGainedXP(), 3 + 4 + 3);
    EXPECT_EQ(manager->servedCustomerCount(), 3);

    // isLevelFinished turns true before anything is recorded. The action, the coins and the popup
    // follow after a pause that 2.1 s covers.
    driver.StepSeconds(2.1f);
    const FinishLevel* action = QueuedFinishLevel();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Stage, Stage::Kababi);
    EXPECT_EQ(action->LevelNumber, 1);
    EXPECT_EQ(action->GainedStars, 3);
    EXPECT_EQ(action->GainedMoney, 66);
    EXPECT_EQ(action->GainedTip, 6);
    EXPECT_EQ(action->GainedXP, 10);
    ASSERT_TRUE(action->ExtraRewards);
    EXPECT_EQ(action->ExtraRewards->Coin, 10);
    EXPECT_EQ(action->ExtraRewards->Gem, 1);
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 100 + 72 + 10);
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::GemKey), 5 + 1);
    EXPECT_EQ(PlayerPrefsManager::GetInt(LevelUpManager::XPKey), 10);
    EXPECT_EQ(*StageSceneManager::StageData()->LevelsStars, (std::vector<int32_t>{3}));
    EXPECT_FALSE(GameplayManager::IsInGameplay);
    EXPECT_EQ(InterstitialAdManager::CompletedLevelsAfterLastInterstitialAd(), 1);

    auto* finish = manager->_levelFinishPopup.get();
    EXPECT_TRUE(finish->_popup->IsActive());
    EXPECT_EQ(finish->_popupBGImage->sprite, finish->_popupBGLevelWinSprite);
    EXPECT_EQ(finish->_gainedMoneyText->text, "66");
    EXPECT_EQ(finish->_gainedTipText->text, "6");
    EXPECT_EQ(finish->_servedCustomersText->text, "3");
    EXPECT_EQ(finish->_notServedCustomersText->text, "0");
    EXPECT_EQ(finish->_totalIncomeText->text, "72");
    EXPECT_EQ(finish->_totalCoinText->text, "182");
    EXPECT_TRUE(finish->_extraRewardsParent->activeSelf());
    EXPECT_FALSE(finish->_adRewardParent->activeSelf());  // offline
    // The stars one by one: 0.5 s, 1.25 s and 1.75 s after the popup opened.
    driver.Step(11);
    // At 0.05 s a frame, 11 frames are 0.55 s; the 15 below bring it to 1.3 s and the last 10 to
    // 1.8 s, each just past one star's moment and short of the next one's.
    EXPECT_TRUE(finish->_star1->activeSelf());
    EXPECT_FALSE(finish->_star2->activeSelf());
    driver.Step(15);
    EXPECT_TRUE(finish->_star2->activeSelf());
    EXPECT_FALSE(finish->_star3->activeSelf());
    driver.Step(10);
    EXPECT_TRUE(finish->_star3->activeSelf());

    EXPECT_EQ(progressreports::Achievements(AchievementAction::WinLevelWith3Stars), 1);
}

// Running out of time still queues an action, with zero stars and zero money, and leaves the purse
// at 100. The level file offers 10 coins and 1 gem extra, which a result without stars does not
// pay.
TEST_F(LevelFlowTest, ALevelLostOnTimeEndsWithNoStarsAndNoExtraRewards) {
    OpenLevel("kababi_slow");
    StartPlaying();
    auto* manager = GameplayManager::Instance;
    ASSERT_TRUE(driver.StepUntil([manager] { return manager->isLevelFinished(); }, 200));
    EXPECT_FALSE(Row()->IsExistsAnyActiveCustomer());
    EXPECT_EQ(manager->notServedCustomerCount(), 2);
    driver.StepSeconds(2.1f);
    const FinishLevel* action = QueuedFinishLevel();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GainedStars, 0);
    EXPECT_EQ(action->GainedMoney, 0);
    EXPECT_FALSE(action->ExtraRewards);
    auto* finish = manager->_levelFinishPopup.get();
    EXPECT_EQ(finish->_popupBGImage->sprite, finish->_popupBGLevelLoseSprite);
    EXPECT_FALSE(finish->_extraRewardsParent->activeSelf());
    driver.StepSeconds(2);
    EXPECT_FALSE(finish->_star1->activeSelf());
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 100);
}

struct TipCase {
    const char* name;
    float servedAfter;
    int32_t tip;
};

class LevelTipTest : public LevelFlowTest, public ::testing::WithParamInterface<TipCase> {};

// 0.1 x 25 in single precision is exactly 2.5, which rounds to an even 2.
TEST_P(LevelTipTest, ACustomerServedInTimePaysThePriceAndTheTipOneServedLaterThePriceOnly) {
    OpenLevel("kababi_tip");
    StartPlaying();
    ServeNextCustomer(GetParam().servedAfter);
    auto* manager = GameplayManager::Instance;
    EXPECT_EQ(manager->totalGainedMoney(), 25);
    EXPECT_EQ(manager->totalGainedTip(), GetParam().tip);
    auto* header = manager->_headerManager.get();
    // The header's total rises at once, while its text waits for the flying coins, so the number
    // is checked here and the text 1.5 s later.
    EXPECT_EQ(header->currentLevelTotalIncome(), 25 + GetParam().tip);
    driver.StepSeconds(1.5f);  // the coins fly to the header
    EXPECT_EQ(header->_incomeCoinText->text, std::to_string(25 + GetParam().tip));
    driver.StepSeconds(1);
    const FinishLevel* action = QueuedFinishLevel();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GainedMoney, 25);
    EXPECT_EQ(action->GainedTip, GetParam().tip);
}

// Frames are 0.05 s, so 2.85 leaves about three frames before the 3 s limit and the case does not
// hang on rounding in the summed time. The last case serves on the first frame at or past 3 s and
// gets no tip. GoogleTest allows only letters, digits and underscores in the names.
INSTANTIATE_TEST_SUITE_P(Tips, LevelTipTest,
                         ::testing::Values(TipCase{"AtOnce", 0, 2}, TipCase{"JustInTime", 2.85f, 2},
                                           TipCase{"TooLate", 3, 0}),
                         [](const ::testing::TestParamInfo<TipCase>& info) { return std::string(info.param.name); });

TEST_F(LevelFlowTest, TheStartPopupShowsTheLevelsNumberAndCoinTargets) {
    OpenLevel("kababi_test", 42);
    auto* start = GameplayManager::Instance->_levelStartPopup.get();
    ASSERT_TRUE(driver.StepUntil([start] { return start->_popup->IsActive(); }, 100));
    EXPECT_EQ(start->_levelNumberLeftDigit.Image->sprite, "Digit4");
    EXPECT_EQ(start->_levelNumberRightDigit.Image->sprite, "Digit2");
    std::vector<std::string> targets;
    for (auto& text : start->_levelTargetTexts) {
        targets.push_back(text->text);
    }
    EXPECT_EQ(targets, (std::vector<std::string>{"20", "40", "60"}));
    EXPECT_FALSE(GameplayManager::IsInGameplay);  // the customers come once it has bobbed
    StartPlaying();
}

TEST_F(LevelFlowTest, ARestartPlaysTheSameLevelWithoutAddingTheBonusesAgain) {
    OpenLevel("kababi_test");
    StartPlaying();
    const auto customers = GameplayManager::LevelConfig->Customers.size();
    const float firstTime = GameplayManager::LevelConfig->Customers[0].Time;
    SceneManager::LoadSceneNow("KababiGameplay");  // the pause menu's restart reloads the level alone
    // The flag has to drop with the reload; otherwise StartPlaying would return at once, before
    // the new run has begun.
    EXPECT_FALSE(GameplayManager::IsInGameplay);
    StartPlaying();
    EXPECT_EQ(GameplayManager::LevelConfig->Customers.size(), customers);
    EXPECT_FLOAT_EQ(GameplayManager::LevelConfig->Customers[0].Time, firstTime);
    ServeNextCustomer();
    EXPECT_EQ(GameplayManager::Instance->servedCustomerCount(), 1);
}

// The first win adds a star entry for level 1, and a level that already has stars loads without
// extra rewards. The second win therefore pays only its 72 coins of income, and the gems stay at
// 6.
TEST_F(LevelFlowTest, ARestartAfterARecordedWinGivesTheExtraRewardsOnlyOnce) {
    OpenLevel("kababi_test");
    StartPlaying();
    for (int i = 0; i < 3; ++i) {
        ServeNextCustomer();
    }
    driver.StepSeconds(2.1f);
    ASSERT_TRUE(QueuedFinishLevel() && QueuedFinishLevel()->ExtraRewards);
    ASSERT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::GemKey), 5 + 1);

    SceneManager::LoadSceneNow("KababiGameplay"); // the pause menu's restart over the finish popup
    StartPlaying();
    for (int i = 0; i < 3; ++i) {
        ServeNextCustomer();
    }
    driver.StepSeconds(2.1f);
    const FinishLevel* again = QueuedFinishLevel();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GainedStars, 3);
    EXPECT_FALSE(again->ExtraRewards);
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::GemKey), 5 + 1);
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 100 + 72 + 10 + 72);
    EXPECT_FALSE(GameplayManager::Instance->_levelFinishPopup->_extraRewardsParent->activeSelf());
}

TEST_F(LevelFlowTest, AFailureInTheMiddleOfTheFinishLeavesEveryKeyOfTheStoreAsItWas) {
    OpenLevel("kababi_test");
    StartPlaying();
    for (int i = 0; i < 3; ++i) {
        ServeNextCustomer();
    }
    ASSERT_TRUE(GameplayManager::Instance->isLevelFinished());
    // A step fails after the stars are recorded, the action queued and the coins given,
    // when it comes to the experience.
    auto failing = LevelUpManager::XPChanged().Connect(0, [] { throw std::runtime_error("forced"); });
    const auto before = CommittedRows();
    const size_t queued = GameplayActionsManager::GameplayActions().size();
    driver.StepSeconds(2.1f);

    EXPECT_EQ(CommittedRows(), before);
    // The memory copies agree with the file.
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 100);
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::GemKey), 5);
    EXPECT_EQ(QueuedFinishLevel(), nullptr);
    EXPECT_EQ(GameplayActionsManager::GameplayActions().size(), queued);
    EXPECT_TRUE(GameplayProgressManager::GetUnlockedStageData(Stage::Kababi)->LevelsStars->empty());
    EXPECT_FALSE(GameplayManager::Instance->_levelFinishPopup->_popup->IsActive());
}

// Steps one frame at a time and compares the file with its state before the finish. Up to the
// frame that queues the action none of the five keys may differ; on that frame all five must,
// after a single commit.
TEST_F(LevelFlowTest, AFinishedLevelIsOneCommitThatAnotherConnectionSeesWhole) {
    OpenLevel("kababi_test");
    StartPlaying();
    for (int i = 0; i < 3; ++i) {
        ServeNextCustomer();
    }
    const auto before = CommittedRows();
    const char* finishKeys[] = {"GameplayProgress", "GameplayActions", "Coin", "Gem", "XP"};
    int frames = 0;
    while (!QueuedFinishLevel() && frames++ < 100) {
        const auto commits = PlayerPrefs::CommitCount();
        driver.Step();
        const auto now = CommittedRows();
        int changed = 0;
        for (const char* key : finishKeys) {
            // A key counts as changed if it was added, removed or given another value. The at()
            // calls run only when both maps hold the key, because a difference in count settles
            // the condition first.
            changed +=
                now.count(key) != before.count(key) || (now.count(key) && now.at(key) != before.at(key));
        }
        if (QueuedFinishLevel()) {
            EXPECT_EQ(changed, 5) << "all of the finish at once";
            EXPECT_EQ(PlayerPrefs::CommitCount() - commits, 1u);
        } else {
            EXPECT_EQ(changed, 0) << "none of the finish before it";
        }
    }
    // If the limit of 100 frames ended the loop, the checks for the finish itself never ran; this
    // assertion reports that case.
    ASSERT_NE(QueuedFinishLevel(), nullptr);
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 100 + 72 + 10);
}

// A kill leaves what was committed: after every frame of a level ended by the clock, the
// committed store holds either none or all of the leaving customers' reports, and either
// none or all of the finish.
TEST_F(LevelFlowTest, ALevelEndedByTheClockCommitsItsLeavingCustomersAtOnceAndThenTheFinishWhole) {
    OpenLevel("kababi_slow");
    StartPlaying();
    auto* manager = GameplayManager::Instance;
    // Both customers wait, unserved, until the clock runs out.
    ASSERT_TRUE(driver.StepUntil(
        [this] {
            const auto& spots = Row()->customerSpots();
            return std::count_if(spots.begin(), spots.end(), [](const auto& spot) { return spot->IsWaitingForOrders(); }) == 2;
        },
        200));
    ASSERT_EQ(progressreports::Achievements(AchievementAction::NotToServeCustomer), 0);
    const auto before = CommittedRows();
    std::vector<unsigned long long> commitsPerFrame;
    int frames = 0;
    while (!QueuedFinishLevel() && frames++ < 300) {
        const auto commits = PlayerPrefs::CommitCount();
        driver.Step();
        if (PlayerPrefs::CommitCount() != commits) {
            commitsPerFrame.push_back(PlayerPrefs::CommitCount() - commits);
            // What another connection (or the next start after a kill) reads agrees with memory.
            const auto now = CommittedRows();
            EXPECT_EQ(now.at("GameplayProgress"), PlayerPrefsManager::GetRawText("GameplayProgress"));
            EXPECT_EQ(now.at("GameplayActions"), PlayerPrefsManager::GetRawText("GameplayActions"));
        }
    }
    ASSERT_TRUE(manager->isLevelFinished());
    ASSERT_NE(QueuedFinishLevel(), nullptr);
    EXPECT_EQ(manager->notServedCustomerCount(), 2);
    EXPECT_EQ(progressreports::Achievements(AchievementAction::NotToServeCustomer), 2);
    // The two customers leaving at the clock's end in one commit, the finish in the other.
    EXPECT_EQ(commitsPerFrame, (std::vector<unsigned long long>{1, 1}));
    EXPECT_NE(CommittedRows(), before);
}

// The store's committed rows as one text, to compare whole states.
std::string CommittedState(const std::string& file) {
    std::string state;
    for (const auto& [key, value] : testsupport::CommittedStoreRows(file)) {
        state += key + "=" + value + "\n";
    }
    return state;
}

// The process is killed (SIGKILL) at every write, sync and truncation of the store's files
// from the clock's last seconds to the finish popup, in the middle of a commit as between
// two: every kill leaves the committed store in one of the states an uninterrupted run
// passes through at a frame's end (the one before the end, the one after the leaving
// customers' step, the one after the finish), never a part of one.
TEST_F(LevelFlowTest, AKillAtAnyDiskWriteOfAClockEndedFinishLeavesAStateTheFinishPassesThrough) {
    namespace fs = std::filesystem;
    // A fixed IV: the same plain texts make the same rows in every process.
    EncryptionManager::SetIvSource([](uint8_t* iv, size_t size) { std::fill(iv, iv + size, uint8_t{7}); });
    OpenLevel("kababi_slow");
    StartPlaying();
    ASSERT_TRUE(driver.StepUntil(
        [this] {
            const auto& spots = Row()->customerSpots();
            return std::count_if(spots.begin(), spots.end(), [](const auto& spot) { return spot->IsWaitingForOrders(); }) == 2;
        },
        200));
    const std::string file = PlayerPrefs::FilePath();
    const fs::path snapshot = fs::path(file).parent_path() / "kill-snapshot";
    fs::create_directories(snapshot);
    PlayerPrefs::Close();
    const char* suffixes[] = {"", "-wal", "-shm"};
    for (const char* suffix : suffixes) {
        if (fs::exists(file + suffix)) fs::copy_file(file + suffix, snapshot / (std::string("db") + suffix));
    }
    auto restore = [&] {
        for (const char* suffix : suffixes) {
            fs::remove(file + suffix);
            if (fs::exists(snapshot / (std::string("db") + suffix))) {
                fs::copy_file(snapshot / (std::string("db") + suffix), file + suffix);
            }
        }
    };
    constexpr int Frames = 130;  // the clock's end (about 3 s away), the 2 s wait and the popup
    // Runs the level on in a child for `Frames` frames, killed at its `kill`th disk operation;
    // or (kill < 0) writing the number of its disk operations, then every committed state it
    // went through at a frame's end, one per line, to `states`.
    auto runChild = [&](long kill, const fs::path& states) {
        pid_t child = fork();
        if (child == 0) {
            killingstore::KillAt(kill);
            PlayerPrefs::Open(file);
            std::vector<std::string> seen;
            for (int frame = 0; frame < Frames; ++frame) {
                driver.Step();
                if (kill < 0) {
                    std::string state = CommittedState(file);  // a reading connection writes nothing
                    std::replace(state.begin(), state.end(), '\n', '|');
                    seen.push_back(state);
                }
            }
            if (kill < 0) {
                std::ofstream out(states);
                out << killingstore::Operations() << "\n";
                for (const auto& state : seen) out << state << "\n";
            }
            _exit(QueuedFinishLevel() ? 0 : 3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    };
    auto committed = [&] {
        std::string state = CommittedState(file);
        std::replace(state.begin(), state.end(), '\n', '|');
        return state;
    };

    const fs::path statesFile = snapshot / "states.txt";
    const int reference = runChild(-1, statesFile);
    ASSERT_TRUE(WIFEXITED(reference) && WEXITSTATUS(reference) == 0) << "the uninterrupted run did not finish the level";
    long operations = 0;
    std::set<std::string> passed;
    {
        std::ifstream in(statesFile);
        in >> operations;
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) passed.insert(line);
    }
    restore();
    passed.insert(committed());
    ASSERT_EQ(passed.size(), 3u) << "before the end, after the leaving customers, after the finish";
    ASSERT_GT(operations, 0);

    for (long kill = 0; kill < operations; ++kill) {
        SCOPED_TRACE("killed at disk operation " + std::to_string(kill) + " of " + std::to_string(operations));
        restore();
        const int status = runChild(kill, {});
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_TRUE(passed.count(committed())) << "a state the finish never passes through";
    }
    restore();
    PlayerPrefs::Open(file);
    EncryptionManager::SetIvSource({});
}

// A real kill (SIGKILL) at many moments of a finish, from its start to past its commit: the
// store's file holds the whole result or none of it every time.
TEST_F(LevelFlowTest, AFinishKilledAtAnyMomentLeavesTheWholeResultOrNone) {
    namespace fs = std::filesystem;
    OpenLevel("kababi_test");
    StartPlaying();
    for (int i = 0; i < 3; ++i) {
        ServeNextCustomer();
    }
    const fs::path file = PlayerPrefs::FilePath();
    const auto before = CommittedRows();
    const char* finishKeys[] = {"GameplayProgress", "GameplayActions", "Coin", "Gem", "XP"};
    // Each trial finishes the level in a child process on its own copy of the store.
    auto trial = [&](int n, std::chrono::microseconds killAfter, bool kill) {
        const fs::path copy = dataDir / ("trial-" + std::to_string(n) + ".sqlite");
        fs::copy_file(file, copy);
        if (fs::exists(file.string() + "-wal")) {
            fs::copy_file(file.string() + "-wal", copy.string() + "-wal");
        }
        const auto start = std::chrono::steady_clock::now();
        pid_t child = fork();
        if (child == 0) {
            PlayerPrefs::Close();
            PlayerPrefs::Open(copy.string());
            driver.StepSeconds(2.1f);
            _exit(QueuedFinishLevel() ? 0 : 1);
        }
        if (kill) {
            std::this_thread::sleep_for(killAfter);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        const auto rows = testsupport::CommittedStoreRows(copy.string());
        int changed = 0;
        for (const char* key : finishKeys) {
            changed += rows.count(key) != before.count(key) || (rows.count(key) && rows.at(key) != before.at(key));
        }
        return std::make_tuple(changed, took, WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    auto [whole, took, finished] = trial(0, {}, false);
    ASSERT_TRUE(finished);
    ASSERT_EQ(whole, 5);
    int none = 0, all = 0;
    const int trials = 40;
    for (int n = 1; n <= trials; ++n) {
        // Up to twice an unkilled finish's time, so that a loaded machine still sees both sides.
        const auto killAfter = took * 2 * n / trials;
        auto [changed, unused, done] = trial(n, killAfter, true);
        EXPECT_TRUE(changed == 0 || changed == 5)
            << "killed after " << killAfter.count() << " us: " << changed << " of the finish's keys";
        none += changed == 0;
        all += changed == 5;
    }
    RecordProperty("kills_before_the_commit", none);
    RecordProperty("kills_after_it", all);
    EXPECT_GT(none, 0) << "some kills came before the commit";
    EXPECT_GT(all, 0) << "some after it";
}

// A wallet value that cannot be read (here written under another build's key) reads as no
// coins: the finish is recorded, queued and paid, and its popup opens.
TEST_F(LevelFlowTest, AnUnreadableCoinValueDoesNotCostTheLevelsResult) {
    OpenLevel("kababi_test");
    StartPlaying();
    EncryptionManager::UseKey("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    const std::string otherBuilds = EncryptionManager::Encrypt(int32_t{500});
    EncryptionManager::UseBuildKey();
    PlayerPrefs::SetString(GeneralResourcesManager::CoinKey, otherBuilds);
    for (int i = 0; i < 3; ++i) {
        ServeNextCustomer();
    }
    driver.StepSeconds(2.1f);

    ASSERT_NE(QueuedFinishLevel(), nullptr);
    EXPECT_EQ(QueuedFinishLevel()->GainedStars, 3);
    EXPECT_EQ(*StageSceneManager::StageData()->LevelsStars, (std::vector<int32_t>{3}));
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 72 + 10);
    EXPECT_EQ(PlayerPrefs::GetString("Coin_unreadable"), otherBuilds);
    EXPECT_TRUE(GameplayManager::Instance->_levelFinishPopup->_popup->IsActive());
    EXPECT_EQ(CommittedRows().at("Coin"), PlayerPrefs::GetString("Coin"));
}

// A full disk at the finish: its commit fails, and the result is undone in memory too, so
// nothing of it reaches the file later. The finish popup still opens (play goes on). Once
// the disk has room again, a reward that writes the wallet alone adds to the saved total.
TEST_F(LevelFlowTest, AFinishWhoseCommitFailsIsUndoneWholeAndPlayGoesOn) {
    OpenLevel("kababi_test");
    StartPlaying();
    for (int i = 0; i < 3; ++i) {
        ServeNextCustomer();
    }
    int told = 0;
    auto connection = PlayerPrefs::SaveFailed().Connect(0, [&](const std::string&) { ++told; });
    int headerRefreshes = 0;
    auto refreshes = GeneralResourcesManager::ResourcesChanged().Connect(0, [&] { ++headerRefreshes; });
    const auto before = CommittedRows();
    const size_t queued = GameplayActionsManager::GameplayActions().size();
    PlayerPrefs::FailCommits(true);
    driver.StepSeconds(2.1f);
    PlayerPrefs::FailCommits(false);

    EXPECT_EQ(told, 1);
    EXPECT_EQ(CommittedRows(), before);
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 100);
    EXPECT_EQ(PlayerPrefsManager::GetInt(LevelUpManager::XPKey), 0);
    EXPECT_EQ(QueuedFinishLevel(), nullptr);
    EXPECT_EQ(GameplayActionsManager::GameplayActions().size(), queued);
    EXPECT_TRUE(GameplayProgressManager::GetUnlockedStageData(Stage::Kababi)->LevelsStars->empty());
    EXPECT_TRUE(GameplayManager::Instance->_levelFinishPopup->_popup->IsActive());
    EXPECT_GE(headerRefreshes, 1) << "the headers read the restored wallet";

    GeneralResourcesManager::GiveRewardToPlayer(50, 0);
    EXPECT_EQ(CommittedRows().at("Coin"), PlayerPrefs::GetString("Coin"));
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 150);
}

// Only the file is unknown here; OpenLevel does its usual loads. The failed level has to take its
// own scene away again and leave the stage loaded below it, and the log has to name the file.
TEST_F(LevelFlowTest, AMissingLevelFileIsLoggedAndThePlayerStaysOnTheStage) {
    OpenLevel("kababi_missing");
    driver.Step(5);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("KababiGameplay"));
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Kababi"));
    EXPECT_FALSE(GameplayManager::IsInGameplay);
    bool logged = false;
    for (auto& line : LogTexts()) {
        logged = logged || line.find("kababi_missing") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(LevelFlowTest, ExtraCustomersComeFromThePoolWithTheirShareOfTime) {
    // A finished restaurant upgrade worth two extra customers, one more second per customer
    // and one more second of tip time.
    InstallStage(Stage::Kababi, KababiFoods());
    UpgradesConfig config = StageSceneManager::UpgradesConfig.value_or(UpgradesConfig{});
    StageItem owned = InstallFinishedChairs(config, {2, 1.0f, 1.0f, 0.05f});
    InstallKababiProgress({}, {owned});
    StageSceneManager::SelectStageData(Stage::Kababi);
    // The level's tables, as the scene builds them before it loads the level.
    GameplayStaticData::Initialize(GameplaySceneInitializer::PlayedStageContext());
    GameplaySceneInitializer::LevelFileName = "kababi_extra";

    auto level = GameplaySceneInitializer::LoadLevel(Stage::Kababi);
    ASSERT_TRUE(level);
    ASSERT_EQ(level->Customers.size(), 1u + 4u);
    EXPECT_TRUE(level->Customers[1].IsDelay);
    EXPECT_EQ(level->Customers[4].Orders, (std::vector<std::vector<std::string>>{{"Tomato"}}));
    EXPECT_EQ(level->Time, 60 + 33);  // 50 / 3 x 2 = 33.33, cut to 33
    EXPECT_FLOAT_EQ(level->CustomerTipRatio, 0.1f + 0.05f);
    EXPECT_FLOAT_EQ(level->Customers[0].Time, 31);
    EXPECT_FLOAT_EQ(level->Customers[0].TipMaxSeconds, 21);
    EXPECT_FLOAT_EQ(level->Customers[1].Time, 1);  // pauses get no bonus
    EXPECT_FLOAT_EQ(level->Customers[2].Time, 21);

    // The upgrade still running counts nothing.
    owned.UpgradeTimeString = "2026,01,01,01,00,00";
    InstallKababiProgress({}, {owned});
    level = GameplaySceneInitializer::LoadLevel(Stage::Kababi);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Customers.size(), 1u);
    EXPECT_EQ(level->Time, 60);
}

// The pool of extra customers is shared by every level of the stage: a customer whose order
// needs a food that this level's kitchen does not have yet is left out, with the pause
// before them, and the next one who can be served comes instead.
TEST_F(LevelFlowTest, ExtraCustomersOrderOnlyWhatTheLevelsKitchenHas) {
    InstallStage(Stage::Kababi, KababiFoods());
    UpgradesConfig config = StageSceneManager::UpgradesConfig.value_or(UpgradesConfig{});
    for (auto& food : config.Food) {
        food.StageLevelToUnlock = food.Name == "Tomato" ? 4 : 1;
    }
    const StageItem owned = InstallFinishedChairs(config, {2, 0.0f, 0.0f, 0.0f});
    struct Case {
        const char* name;
        int levelsWon;
        std::vector<std::vector<std::vector<std::string>>> extraOrders;  // of the appended entries
        int32_t time;
    };
    using Orders = std::vector<std::vector<std::string>>;
    const Case cases[] = {
        // The tomato customer and the pause before them are left out; the kabab comes instead.
        {"tomato not unlocked", 0, {Orders{}, Orders{{"Rice"}}, Orders{{"KababKoobideh"}}}, 60 + 33},
        {"tomato unlocked", 3, {Orders{}, Orders{{"Rice"}}, Orders{}, Orders{{"Tomato"}}}, 60 + 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallKababiProgress(std::vector<int32_t>(static_cast<size_t>(c.levelsWon), 3), {owned});
        StageSceneManager::SelectStageData(Stage::Kababi);
        GameplayStaticData::Initialize(GameplaySceneInitializer::PlayedStageContext());
        GameplaySceneInitializer::LevelFileName = "kababi_extra";
        auto level = GameplaySceneInitializer::LoadLevel(Stage::Kababi);
        ASSERT_TRUE(level);
        ASSERT_EQ(level->Customers.size(), 1u + c.extraOrders.size());
        for (size_t i = 0; i < c.extraOrders.size(); ++i) {
            EXPECT_EQ(level->Customers[1 + i].Orders, c.extraOrders[i]) << "entry " << 1 + i;
            EXPECT_EQ(level->Customers[1 + i].IsDelay, c.extraOrders[i].empty());
        }
        EXPECT_EQ(level->Time, c.time);
    }
}

// Calls LoadLevel directly, without any scene. The single star entry belongs to level 1, so level
// 1 counts as won and loses its extra rewards, while level 2, loaded from the same file, keeps
// them.
TEST_F(LevelFlowTest, AReplayedLevelGivesNoExtraRewards) {
    InstallKababiProgress({2});
    GameplaySceneInitializer::LevelNumber = 1;
    GameplaySceneInitializer::LevelFileName = "kababi_test";
    StageSceneManager::SelectStageData(Stage::Kababi);
    auto level = GameplaySceneInitializer::LoadLevel(Stage::Kababi);
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->ExtraRewards);
    GameplaySceneInitializer::LevelNumber = 2;
    level = GameplaySceneInitializer::LoadLevel(Stage::Kababi);
    EXPECT_TRUE(level->ExtraRewards);
}

TEST_F(LevelFlowTest, AnOrderTutorialAtTheFirstStartHoldsTheLevelUntilItsStepsAreDone) {
    PlayerPrefsManager::DeleteKey("IsSeenTutorial_Kababi_Order_Rice");  // interrupted last time
    OpenLevel("kababi_test");
    auto* tutorials = TutorialManager::Instance;
    ASSERT_NE(tutorials, nullptr);
    driver.Step(1);
    EXPECT_TRUE(tutorials->_bgCollider->activeSelf());  // order tutorials ahead: the blocker is up
    StartPlaying();
    ASSERT_TRUE(driver.StepUntil([tutorials] { return tutorials->IsTutorialActive(); }, 200));
    EXPECT_EQ(tutorials->CurrentTutorial()->ID, "Kababi_Order_Rice");
    EXPECT_FALSE(tutorials->IsGameplayTimeAdvanceEnabled());
    EXPECT_TRUE(tutorials->_bgCollider->activeSelf());

    auto* timer = GameplayManager::Instance->_headerManager->timer();
    CustomerSpot* spot = Row()->customerSpots()[0].get();
    const float remaining = timer->remainingTime();
    const float patience = spot->elapsedSeconds();
    BackButtonManager::OnBackButtonPress();
    driver.StepSeconds(3);
    EXPECT_FLOAT_EQ(timer->remainingTime(), remaining);
    EXPECT_FLOAT_EQ(spot->elapsedSeconds(), patience);
    EXPECT_TRUE(tutorials->IsTutorialActive());

    Tutorial* tutorial = tutorials->CurrentTutorial();
    auto* step = tutorial->CurrentStep();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(tutorials->_tutorialPopup->_popup->IsActive());
    (void)step;
    driver.Tap({100, 300});  // on the step's area, away from the panel
    driver.Step(2);
    // The rest of the first order's walk-through, done as its finger shows.
    while (tutorials->IsTutorialActive() && tutorial->currentStepIndex() > 0) {
        const int index = tutorial->currentStepIndex();
        driver.Step(60);
        TutorialStepData* shown = tutorial->CurrentStep();
        ASSERT_NE(shown, nullptr);
        const auto points = shown->FingerAnimationPoints;
        if (shown->GameEventToAdvance == GameEventToAdvanceTutorial::CookableReady) {
            ASSERT_TRUE(driver.StepUntil([tutorial, index] { return tutorial->currentStepIndex() != index; }, 1500));
        } else if (points.size() == 1) {
            driver.Tap(Camera::MainView().WorldToScreenPoint(points[0]));
        } else if (points.size() >= 2) {
            driver.Drag(Camera::MainView().WorldToScreenPoint(points[0]), Camera::MainView().WorldToScreenPoint(points[1]), 5);
            driver.StepSeconds(0.3f);
        } else {
            driver.Tap({100, 300});
        }
        driver.Step(2);
        ASSERT_TRUE(!tutorials->IsTutorialActive() || tutorial->currentStepIndex() != index) << "step " << index;
    }
    EXPECT_FALSE(tutorials->IsTutorialActive());
    EXPECT_FALSE(tutorials->_bgCollider->activeSelf());
    EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenTutorial_Kababi_Order_Rice"));
    driver.StepSeconds(1);
    EXPECT_LT(timer->remainingTime(), remaining);
    std::vector<std::string> events = kitchentest::AnalyticsEventsAmong({"Tutorial:Kababi_Order_Rice:Start", "Tutorial:Kababi_Order_Rice:Done",
                                                     "Tutorial:Kababi_Order_Rice:step_0",
                                                     "Tutorial:Kababi_Order_Rice:Completed"});
    // Seen when its last step, the serving, is reached.
    EXPECT_EQ(events, (std::vector<std::string>{"Tutorial:Kababi_Order_Rice:Start", "Tutorial:Kababi_Order_Rice:step_0",
                                                "Tutorial:Kababi_Order_Rice:Done",
                                                "Tutorial:Kababi_Order_Rice:Completed"}));
}

} // namespace
