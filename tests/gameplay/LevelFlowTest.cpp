#include <algorithm>

#include "platform/IAnalytics.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

#include "Models/FinishLevel.h"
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
#include "menu/AchievementsManager.h"
#include "tests/support/game/ProgressReports.h"
#include "menu/StageSceneManager.h"
#include "shell/BackButtonManager.h"
#include "shell/LocalizationManager.h"
#include "shell/SoundManager.h"
#include "shop/InterstitialAdManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GameplayStaticData.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/gameplay/KitchenTest.h"
#include "scenes/KababiGameplayScene.h"
#include "scenes/KababiStageScene.h"

namespace {


using namespace engine;
using namespace Pelmora::Models;

constexpr const char* WinLevel = R"({"extraCustomersDataFileName":"","coinTargets":[20,40,60],"time":120,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":{"coin":10,"gem":1},"customers":[
 {"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["Rice","KababKoobideh"]]},
 {"isDelay":true,"time":2,"tipMaxSeconds":0,"orders":[]},
 {"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["Rice","KababKoobideh","Tomato"]]},
 {"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["KababKoobideh","Tomato"]]}]})";

constexpr const char* SlowLevel = R"({"extraCustomersDataFileName":"","coinTargets":[20,40,60],"time":5,
 "orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":0,
 "extraRewards":{"coin":10,"gem":1},"customers":[
 {"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["Rice"]]},
 {"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["Tomato"]]}]})";

constexpr const char* ExtraLevel = R"({"extraCustomersDataFileName":"kababi_test_extra","coinTargets":[20,40,60],
 "time":60,"orderCompletionCustomerTimeIncrease":0,"customerTipRatio":0.1,"customerStepDuration":0.5,"outroPage":2,
 "extraRewards":null,"customers":[{"isDelay":false,"time":30,"tipMaxSeconds":20,"orders":[["Rice"]]}]})";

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
    return testsupport::CommittedStoreRows(PlayerPrefs::FilePath());
}

class LevelFlowTest : public kitchentest::KitchenTest {
protected:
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
        std::vector<FoodSet> orders;
        // The customer's orders, without the refillable food's entry after them (there is one
        // once the kitchen has that food).
        const auto& refill = GameplayStaticData::RefillableFoodName();
        const size_t refillEntries = refill && GameplayStaticData::IsFoodAvailable(*refill) ? 1 : 0;
        for (size_t i = 0; i + refillEntries < bubble->droppableFoodSets().size(); ++i) {
            orders.push_back(bubble->droppableFoodSets()[i].FoodSet);
        }
        for (auto& order : orders) {
            ASSERT_TRUE(bubble->CanFoodSetBeDroppedHere(order));
            bubble->OnDrop(order);
        }
        ASSERT_TRUE(waiting->customerMoney()->IsShown());
        waiting->customerMoney()->OnMoneyClick();
    }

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
    EXPECT_EQ(manager->totalGainedMoney(), 22 + 25 + 19);
    EXPECT_EQ(manager->totalGainedTip(), 2 + 2 + 2);
    EXPECT_EQ(manager->totalGainedXP(), 3 + 4 + 3);
    EXPECT_EQ(manager->servedCustomerCount(), 3);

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
    EXPECT_TRUE(finish->_star1->activeSelf());
    EXPECT_FALSE(finish->_star2->activeSelf());
    driver.Step(15);
    EXPECT_TRUE(finish->_star2->activeSelf());
    EXPECT_FALSE(finish->_star3->activeSelf());
    driver.Step(10);
    EXPECT_TRUE(finish->_star3->activeSelf());

    EXPECT_EQ(progressreports::Achievements(AchievementAction::WinLevelWith3Stars), 1);
}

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
    EXPECT_EQ(header->currentLevelTotalIncome(), 25 + GetParam().tip);
    driver.StepSeconds(1.5f);  // the coins fly to the header
    EXPECT_EQ(header->_incomeCoinText->text, std::to_string(25 + GetParam().tip));
    driver.StepSeconds(1);
    const FinishLevel* action = QueuedFinishLevel();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GainedMoney, 25);
    EXPECT_EQ(action->GainedTip, GetParam().tip);
}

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
    EXPECT_FALSE(GameplayManager::IsInGameplay);
    StartPlaying();
    EXPECT_EQ(GameplayManager::LevelConfig->Customers.size(), customers);
    EXPECT_FLOAT_EQ(GameplayManager::LevelConfig->Customers[0].Time, firstTime);
    ServeNextCustomer();
    EXPECT_EQ(GameplayManager::Instance->servedCustomerCount(), 1);
}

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
    // The experience cannot be read: the finish fails after recording the stars, queueing
    // the action and giving the coins, when it comes to the experience.
    PlayerPrefs::SetString(LevelUpManager::XPKey, "not a stored number");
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
    ASSERT_NE(QueuedFinishLevel(), nullptr);
    EXPECT_EQ(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey), 100 + 72 + 10);
}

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
    RestaurantItem chairs;
    chairs.Name = "Chairs";
    RestaurantItemUpgrade upgrade;
    upgrade.CustomerStatsIncrease = {2, 1.0f, 1.0f, 0.05f};
    chairs.Upgrades = {upgrade};
    config.Restaurant = {chairs};
    StageSceneManager::UpgradesConfig = config;
    StageItem owned;
    owned.Name = "Chairs";
    owned.Level = 1;
    owned.UpgradeTimeString = "2025,12,31,00,00,00";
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
    RestaurantItem chairs;
    chairs.Name = "Chairs";
    RestaurantItemUpgrade upgrade;
    upgrade.CustomerStatsIncrease = {2, 0.0f, 0.0f, 0.0f};
    chairs.Upgrades = {upgrade};
    config.Restaurant = {chairs};
    StageSceneManager::UpgradesConfig = config;
    StageItem owned;
    owned.Name = "Chairs";
    owned.Level = 1;
    owned.UpgradeTimeString = "2025,12,31,00,00,00";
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

TEST_F(LevelFlowTest, AnOrderTutorialAtTheFirstStartHoldsTheLevelUntilTapped) {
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
    EXPECT_FALSE(tutorials->IsTutorialActive());
    EXPECT_FALSE(tutorials->_bgCollider->activeSelf());
    EXPECT_TRUE(PlayerPrefsManager::HasKey("IsSeenTutorial_Kababi_Order_Rice"));
    driver.StepSeconds(1);
    EXPECT_LT(timer->remainingTime(), remaining);
    std::vector<std::string> events = kitchentest::AnalyticsEventsAmong({"Tutorial:Kababi_Order_Rice:Start", "Tutorial:Kababi_Order_Rice:Done",
                                                     "Tutorial:Kababi_Order_Rice:step_0",
                                                     "Tutorial:Kababi_Order_Rice:Completed"});
    EXPECT_EQ(events, (std::vector<std::string>{"Tutorial:Kababi_Order_Rice:Start", "Tutorial:Kababi_Order_Rice:Done",
                                                "Tutorial:Kababi_Order_Rice:step_0",
                                                "Tutorial:Kababi_Order_Rice:Completed"}));
}

} // namespace
