// The hand test server against the real client: a session played through the game's own
// scenes and buttons, headless, with the server restarted in the middle. After every step
// the totals the client worked out itself (before any server reply could set them) must be
// the server's model of the player, and the reply must leave them as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/game/CustomerOrders.h"
#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/ReconnectRequest.h"
#include "Models/SocialMedia.h"
#include "Models/UpgradeFood.h"
#include "Models/UpgradeKitchenItem.h"
#include "Models/FinishLevel.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerManager.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/customers/CustomerMoney.h"
#include "gameplay/customers/CustomerSpot.h"
#include "gameplay/customers/CustomerSpotOrdersManager.h"
#include "gameplay/customers/CustomerSpotsManager.h"
#include "gameplay/level/GameplayManager.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "gameplay/level/LevelSelectionPopup.h"
#include "festival/FoodFestivalDish.h"
#include "festival/FoodFestivalManager.h"
#include "festival/FoodFestivalMakeDish.h"
#include "festival/FoodFestivalMenu.h"
#include "menu/DailyRewardManager.h"
#include "menu/StageSceneManager.h"
#include "menu/StageTask.h"
#include "menu/StageTasksManager.h"
#include "menu/KitchenItem.h"
#include "menu/KitchenPopupManager.h"
#include "menu/MainMenuManager.h"
#include "menu/RestaurantItem.h"
#include "menu/RestaurantItemsManager.h"
#include "menu/RewardCodeManager.h"
#include "menu/SocialMediaButton.h"
#include "menu/SocialMediasManager.h"
#include "platform/ScriptedPinger.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneRegistry.h"
#include "shell/Popup.h"
#include "shell/RewardPopup.h"
#include "shop/InMenuAdManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/NetworkPump.h"
#include "tests/support/game/TestGameServer.h"

namespace {

namespace M = Pelmora::Models;
using testsupport::ServerPlayer;
using testsupport::TestGameServer;

// The server files the player under this id, so Model() finds one only after the client has logged
// in with the same id.
constexpr const char* Device = "test-device-0001";  // the test fixture's device

// Every total client and server must agree on.
struct Totals {
    // Counts are whole numbers, and a field left unset reads as zero, so a default Totals stands
    // for a player with nothing.
    int32_t coin = 0, gem = 0, level = 0, xp = 0;
    std::map<std::string, int32_t> refills;               // unlocked stage -> refillable portions left
    std::map<std::string, int32_t> items;                 // "Stage/Item" -> level
    std::map<std::string, std::vector<int32_t>> stars;    // stage -> stars per level
    // The defaulted comparison covers each member, maps included, so a field added here is
    // compared without further work, provided FromProgress fills it.
    bool operator==(const Totals&) const = default;
};

// Both sides are turned into Totals here, so a difference between two results comes from the data
// and not from how it was read. Optional lists that are absent count as empty: an unlocked stage
// without items still gets its entries in refills and stars.
Totals FromProgress(int32_t coin, int32_t gem, int32_t level, int32_t xp, const M::GameplayProgress& progress) {
    Totals t{coin, gem, level, xp, {}, {}, {}};
    for (const auto& stage : progress.UnlockedStagesData.value_or(std::vector<M::UnlockedStageData>{})) {
        const std::string name = M::EnumName(stage.Stage);
        t.refills[name] = stage.RefillableFoodRemainedCount;
        t.stars[name] = stage.LevelsStars.value_or(std::vector<int32_t>{});
        for (const auto& item : stage.StageItems.value_or(std::vector<M::StageItem>{})) {
            // Joined with the stage name so that equally named items of two stages stay apart, as
            // in "Tarvashi/Bread". An item without a name is filed under the stage name and a bare
            // slash.
            t.items[name + "/" + item.Name.value_or("")] = item.Level;
        }
    }
    return t;
}

// Lets a failed EXPECT_EQ on two Totals print them in words. Stars are written without a
// separator, so a stage with 3 and 1 stars shows as "31".
std::ostream& operator<<(std::ostream& out, const Totals& t) {
    out << t.coin << " coins, " << t.gem << " gems, level " << t.level << ", " << t.xp << " XP; stages";
    for (const auto& [stage, left] : t.refills) out << " " << stage << "(" << left << " portions)";
    out << "; items";
    for (const auto& [item, level] : t.items) out << " " << item << "=" << level;
    out << "; stars";
    for (const auto& [stage, stars] : t.stars) {
        out << " " << stage << ":";
        for (int32_t s : stars) out << s;
    }
    return out;
}

// Reads what the client holds at this moment, from its stored purse, level and progress. It sends
// and waits for nothing, so a call made right after a step gives the client's own result.
Totals ClientTotals() {
    return FromProgress(PlayerPrefsManager::GetInt(GeneralResourcesManager::CoinKey),
                        PlayerPrefsManager::GetInt(GeneralResourcesManager::GemKey),
                        PlayerPrefsManager::GetInt(LevelUpManager::LevelKey),
                        PlayerPrefsManager::GetInt(LevelUpManager::XPKey), GameplayProgressManager::GameplayProgress());
}

Totals ModelTotals(const ServerPlayer& p) { return FromProgress(p.Coin, p.Gem, p.Level, p.XP, p.Progress); }

// Runs the client and a TestGameServer in one process. A test starts the server first, since that
// also points the client at it, then loads the Loading scene, and afterwards alternates a step in
// the game with a check of the totals.
class TestGameServerSessionTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each frame lasts 0.05 seconds of game time, so the driver.Step(40) used below lets about
        // two seconds of animation pass.
        driver.SetFixedDelta(0.05f);
        pinger = testsupport::UseLoopbackNetwork();
        engine::SystemInfo::SetSystemMemorySize(8000);
        engine::SystemInfo::SetProcessorCount(8);
        RegisterAllScenes();
        LoadingSceneOptions::market = M::Market::CafeBazaar;
        // Placed beside the client's data folder and not inside it, so the two saves never mix.
        // The fixture has to delete it itself.
        serverData = dataDir.string() + "-server";
        // The guided tours are seen: the session presses the buttons itself.
        for (const char* id : {"Intro", "KitchenPopup", "Restaurant", "UnlockKababi", "Achievement", "BurntFood"}) {
            PlayerPrefsManager::SetInt(std::string("IsSeenTutorial_") + id, 1);
        }
        for (const char* item : {"DeepFryer", "FoodWarmer", "FryingPan", "Bread", "Tarvash", "Ketchup", "Lettuce",
                                 "Tomato", "Fries", "HotDog", "Pickles", "Drink", "WhiteSauce", "Burger"}) {
            PlayerPrefsManager::SetInt(std::string("IsSeenTutorial_Tarvashi_") + item, 1);
            PlayerPrefsManager::SetInt(std::string("IsSeenTutorial_Tarvashi_Order_") + item, 1);
        }
    }
    // The server is destroyed before its folder is removed, because it holds the players file
    // there while it lives. The error_code form of remove_all keeps a failed delete from throwing
    // out of the teardown.
    void TearDown() override {
        EngineTest::TearDown();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(serverData, ec);
    }

    // Port 0 asks the system for a free port, which is why the port is read back from the server
    // and not from the options. Replacing a running server needs Stop() and reset() first: here
    // the new one is built before the old pointer is let go, while the old one would still hold
    // the folder.
    void StartServer(uint16_t port = 0, bool festival = false) {
        TestGameServer::Options options;
        options.configsFolder = testsupport::ServerConfigs::PackagedFolder(engine::Application::assetsPath());
        // Each start within a test uses the same folder, which is how a restarted server knows the
        // player again.
        options.dataFolder = serverData;
        options.port = port;
        // Login rewards and the festival exclude each other, so in the festival test no
        // welcome-back or daily reward disturbs the coins.
        options.rewards = !festival;
        options.festival = festival;
        server = std::make_unique<TestGameServer>(options);
        // The client learns the address from these settings, so they are written before it is made
        // to connect.
        NetworkSettings::Current().testServerHost = server->Host();
        NetworkSettings::Current().testServerPort = server->Port();
    }
    // Runs frames until the condition holds and reports whether it did, within bounds of 20
    // seconds and 4000. Callers wrap it in ASSERT_TRUE, so a step that never comes ends the test
    // with a failure instead of a hang.
    bool Pump(const std::function<bool()>& condition) {
        return testsupport::PumpUntil(driver, condition, {}, std::chrono::seconds(20), 4000);
    }
    // True when no request is under way and the queue holds no action that has left the pending
    // state. Actions still marked pending do not count against it, and an empty queue passes.
    static bool AllSentAnswered() {
        if (GameplayActionsManager::IsSendingToServer()) return false;
        for (const auto& action : GameplayActionsManager::GameplayActions()) {
            if (action && !action->IsPending) return false;
        }
        return true;
    }
    // Uses EXPECT because ASSERT cannot return a value from a function. For an unknown device the
    // empty Totals then fails the caller's comparison as well.
    Totals Model() const {
        auto p = server->Player(Device);
        EXPECT_TRUE(p) << "the server does not know the device";
        return p ? ModelTotals(*p) : Totals{};
    }

    // The client has just done a step; `mine` is what its own arithmetic made of it.
    void ExpectAgreement(const std::string& step) {
        SCOPED_TRACE(step);
        const Totals mine = ClientTotals();
        ASSERT_TRUE(Pump(AllSentAnswered)) << "the server did not answer what the client sent";
        // Two more frames give the client time to apply a reply that has just arrived, before its
        // totals are read again.
        driver.Step(2);
        EXPECT_EQ(Model(), mine) << "the server counted the step otherwise";
        EXPECT_EQ(ClientTotals(), mine) << "the server's reply changed the client's totals";
    }

    static KitchenPopupManager* Kitchen() { return KitchenPopupManager::Instance; }
    // Clicks the cell in the list and checks that the popup took it as the selection, since the
    // upgrade handlers called afterwards are given no item name and work on what is selected.
    void Select(const std::string& name) {
        KitchenItem* cell = nullptr;
        for (auto& c : Kitchen()->_kitchenItems) {
            if (c->ItemName() == name) cell = c.get();
        }
        ASSERT_NE(cell, nullptr) << name;
        testsupport::ClickButton(&cell->gameObject());
        ASSERT_EQ(Kitchen()->currentlySelectedItem(), cell);
    }
    // Buys one level with coins and checks the gain against the level before, so the same item can
    // be bought again: Ketchup goes from 0 to 1 and later from 1 to 2. The level must have risen
    // before any frame runs, hence before the server could answer.
    void BuyInKitchen(const std::string& name) {
        Select(name);
        const int32_t before = OwnedLevel(name);
        Kitchen()->OnUpgradeButtonClick();
        ASSERT_EQ(OwnedLevel(name), before + 1) << name << " was not bought";
        ExpectAgreement("bought " + name);
    }
    // Looks in the Tarvashi stage alone. No stage data, no item list and an item not yet bought
    // all give 0, so a first purchase is seen as a step from 0 to 1. Kitchen and restaurant items
    // share the list, so it serves for Chairs too.
    static int32_t OwnedLevel(const std::string& name) {
        const auto* data = GameplayProgressManager::GetUnlockedStageData(M::Stage::Tarvashi);
        for (const auto& item : data && data->StageItems ? *data->StageItems : std::vector<M::StageItem>{}) {
            if (item.Name == name) return item.Level;
        }
        return 0;
    }
    // Serves every customer who comes, and takes their money, until the level ends.
    void PlayLevelToItsEnd() {
        auto* manager = GameplayManager::Instance;
        ASSERT_NE(manager, nullptr);
        for (int frame = 0; frame < 6000 && !manager->isLevelFinished(); ++frame) {
            for (auto& spot : manager->_customerSpotsManager->customerSpots()) {
                if (spot->IsWaitingForOrders()) {
                    auto* bubble = spot->ordersManager();
                    for (const auto& order : testsupport::CustomerOrders(*bubble)) {
                        // Asked again for each order, as a drop made just before may have changed
                        // what the bubble still accepts.
                        if (bubble->CanFoodSetBeDroppedHere(order)) bubble->OnDrop(order);
                    }
                }
                // Looked at in each frame for each spot, also those no longer waiting for orders,
                // because the money is a separate click after the meal.
                if (spot->customerMoney() && spot->customerMoney()->IsShown()) spot->customerMoney()->OnMoneyClick();
            }
            driver.Step();
        }
        ASSERT_TRUE(manager->isLevelFinished());
    }
    // Gives the first finished-level action in the client's queue, or null. The pointer belongs to
    // the queue, so its values have to be copied before frames run that could remove the action.
    static const M::FinishLevel* QueuedFinishLevel() {
        for (const auto& action : GameplayActionsManager::GameplayActions()) {
            // The key is compared first, and only that makes the static_cast to FinishLevel valid.
            if (action && action->UnionKey() == M::FinishLevel::Key) return static_cast<const M::FinishLevel*>(action.get());
        }
        return nullptr;
    }
    static RestaurantItem* RestaurantCell(const std::string& name) {
        for (auto& cell : RestaurantItemsManager::Instance->_restaurantItems) {
            if (cell->ItemName() == name) return cell.get();
        }
        return nullptr;
    }
    // The one reward popup serves every kind of reward, so the title key tells which one is open.
    // A popup that is closing is still active; it is left out so that the previous reward is not
    // taken for the next.
    static bool RewardShown(const std::string& titleKey) {
        auto* popup = RewardPopup::Instance.get();
        return popup && popup->_popup && popup->_popup->IsActive() && !popup->_popup->IsClosing() &&
               popup->_titleTextLocalize->TextProperties.Key == titleKey;
    }
    // Fires the claim button's handler directly, then lets two seconds pass for the popup to go
    // away before the next one is looked for.
    void ClaimReward() {
        ASSERT_TRUE(RewardPopup::Instance && RewardPopup::Instance->_claimButton);
        RewardPopup::Instance->_claimButton->onClick.Invoke();
        driver.Step(40);
    }
    // Returns null while the menu's object is not loaded, so conditions polled during a scene
    // change test the result before using it.
    template <class T> static T* MenuComponent() {
        auto* holder = testsupport::FindInLoadedScenes("MainMenuManager");
        return holder ? holder->GetComponent<T>() : nullptr;
    }

    std::shared_ptr<platform::ScriptedPinger> pinger;
    std::filesystem::path serverData;
    std::unique_ptr<TestGameServer> server;
};

TEST_F(TestGameServerSessionTest, ASessionRestartedInTheMiddleEndsWithClientAndServerAgreeingOnEveryTotal) {
    StartServer();
    // Kept for the restart: the client goes on trying the address it was given, so the later
    // servers must listen on this same port.
    const uint16_t port = server->Port();
    engine::SceneManager::LoadSceneNow("Loading");
    ASSERT_TRUE(Pump([] {
        auto* active = engine::SceneManager::GetActiveScene();
        return active && active->name() == "MainMenu" && AuthenticationManager::IsAuthenticated();
    }));

    // The login's rewards: the welcome-back reward as its popup opens, then the day's reward,
    // then yesterday's leaderboard place. The server granted the first two with the login and
    // the third with the session's first menu data; the client credits each once the one
    // before it is closed.
    ASSERT_TRUE(Pump([] {
        return RewardShown("reward_popup_welcome_back_reward_title") &&
               MainMenuManager::IsSentGetPlayerMainMenuDataRequestBefore();
    }));
    const auto& daily = TestGameServer::DailyRewards()[TestGameServer::WonDailyRewardIndex];
    const auto& leaderboard = TestGameServer::LeaderboardReward;
    {
        // The server is ahead of the client here by exactly the two rewards not yet shown. With
        // 250 coins for the welcome back and 200 for the day, the client holds 250 while the
        // server already counts 450 and the leaderboard's coins.
        Totals ahead = ClientTotals();
        EXPECT_EQ(ahead.coin, TestGameServer::WelcomeBackReward.Coin);
        ahead.coin += daily.Coin + leaderboard.Coin;
        ahead.gem += daily.Gem + leaderboard.Gem;
        EXPECT_EQ(Model(), ahead);
    }
    ClaimReward();
    ASSERT_TRUE(Pump([] {
        auto* calendar = MenuComponent<DailyRewardManager>();
        return calendar && calendar->_dailyRewardPopup && calendar->_dailyRewardPopup->IsActive();
    }));
    // Replies are awaited before comparing, as the client has just credited the day's reward.
    ASSERT_TRUE(Pump(AllSentAnswered));
    {
        Totals ahead = ClientTotals();
        EXPECT_EQ(ahead.coin, TestGameServer::WelcomeBackReward.Coin + daily.Coin);
        ahead.coin += leaderboard.Coin;
        ahead.gem += leaderboard.Gem;
        EXPECT_EQ(Model(), ahead) << "only the leaderboard's reward is still to be credited";
    }
    // The leaderboard's popup waits for the calendar to close, so without this line the next wait
    // would run out.
    MenuComponent<DailyRewardManager>()->_dailyRewardPopup->DisablePopup();
    ASSERT_TRUE(Pump([] { return RewardShown(MainMenuManager::LeaderboardRewardTitleKey); }));
    ClaimReward();
    ExpectAgreement("welcome-back, daily and leaderboard rewards");

    // The reward code and a follow reward.
    MenuComponent<RewardCodeManager>()->_rewardCodeInputField->SetText("GIFT");
    testsupport::ClickButton(testsupport::FindInLoadedScenes("RewardCodePopup", "SubmitButton"));
    ASSERT_TRUE(Pump([] { return RewardShown("reward_popup_reward_code_title"); }));
    ExpectAgreement("reward code GIFT");
    ClaimReward();
    // Taken before the click, so the wait below sees the gain itself and not an amount that
    // happened to be there.
    const int32_t gemsBeforeFollow = ClientTotals().gem;
    testsupport::ClickButton(testsupport::FindInLoadedScenes("InstagramButton"));
    ASSERT_TRUE(Pump([&] { return ClientTotals().gem == gemsBeforeFollow + TestGameServer::FollowRewardGem; }));
    ExpectAgreement("Instagram follow reward");

    // The menu's rewarded ad.
    ASSERT_TRUE(Pump([] { return InMenuAdManager::Instance && InMenuAdManager::Instance->Status() == InMenuAdManager::ReadyKey; }));
    const int32_t gemsBeforeAd = ClientTotals().gem;
    testsupport::ClickButton(&InMenuAdManager::Instance->_showAdButton->gameObject());
    ASSERT_TRUE(Pump([&] { return ClientTotals().gem == gemsBeforeAd + TestGameServer::InMenuAdReward.Gem; }));
    ExpectAgreement("in-menu ad");
    // The player started with an empty purse, so these sums are all the rewards so far: 750 coins
    // and 17 gems. The totals at the end of the test start from these two numbers.
    EXPECT_EQ(ClientTotals().coin, 250 + 200 + 100 + 100 + 100);
    EXPECT_EQ(ClientTotals().gem, 3 + 5 + 2 + 5 + 2);

    // The kitchen: two upgrades for an ad, one for coins; the restaurant: one bought, skipped by an ad.
    testsupport::ClickButton(testsupport::FindInLoadedScenes("TarvashiCard", "PlayButton"));
    // The stage scene is loaded over the menu, and its kitchen popup exists only once that is
    // done; Kitchen() is null before.
    ASSERT_TRUE(Pump([] { return MainMenuManager::Instance && MainMenuManager::Instance->IsStageSceneLoaded() && Kitchen(); }));
    driver.Step(30);
    for (const char* equipment : {"DeepFryer", "FoodWarmer"}) {
        Select(equipment);
        // The free upgrade must be on offer for the selected item before its handler is called
        // directly, since calling the handler passes by the button's own visibility.
        ASSERT_TRUE(Kitchen()->_freeUpgradeGroup && Kitchen()->_freeUpgradeGroup->activeSelf()) << equipment;
        Kitchen()->OnUpgradeWithAdButtonClick();
        ASSERT_TRUE(Pump([&] { return OwnedLevel(equipment) == 1; })) << equipment;
        ExpectAgreement(std::string(equipment) + " upgraded for an ad");
    }
    // The task of the first fryer upgrade is done: its reward claimed.
    {
        testsupport::ClickButton(testsupport::FindInLoadedScenes("KitchenPopup", "TasksButton"));
        driver.Step(30);
        ::StageTask* task = nullptr;
        // Without a tasks manager in the scene the loop runs over an empty list and the task stays
        // null, so the assertion below reports it in place of a crash.
        for (auto* manager : testsupport::FindInLoadedScenes("StageTasksManager")
                                 ? std::vector<StageTasksManager*>{testsupport::FindInLoadedScenes("StageTasksManager")->GetComponent<StageTasksManager>()}
                                 : std::vector<StageTasksManager*>{}) {
            for (auto& row : manager ? manager->_stageTasks : std::vector<engine::Ref<::StageTask>>{}) {
                // The id picks the task of the first fryer upgrade, which the ad upgrade above has
                // just completed.
                if (row && row->taskData().ID == 3) task = row.get();
            }
        }
        ASSERT_NE(task, nullptr) << "no row of the fryer's task";
        const int32_t coins = ClientTotals().coin;
        task->OnClaimButtonClick();
        // No frame runs between the click and this check, so the 50 coins are the client's own
        // credit and not the server's answer.
        ASSERT_EQ(ClientTotals().coin, coins + 50) << "the task was not claimed";
        ExpectAgreement("the DeepFryer task claimed");
        auto* tasks = testsupport::FindInLoadedScenes("StageTasksManager")->GetComponent<StageTasksManager>();
        // The tasks popup lies over the kitchen and is closed, with time to disappear, before
        // buying goes on.
        tasks->_popup->DisablePopup();
        driver.Step(30);
    }
    BuyInKitchen("Bread");
    testsupport::ClickButton(testsupport::FindInLoadedScenes("KitchenPopup", "RestaurantTab"));
    driver.Step(3);
    ASSERT_NE(RestaurantItemsManager::Instance, nullptr);
    RestaurantItem* chairs = RestaurantCell("Chairs");
    ASSERT_NE(chairs, nullptr);
    testsupport::ClickButton(chairs->_upgradeButton.get());
    // The level counts as owned at once, although the item still shows a skip button for its
    // waiting time.
    ASSERT_EQ(OwnedLevel("Chairs"), 1);
    ExpectAgreement("Chairs bought");
    driver.Step(5);
    testsupport::ClickButton(chairs->_skipButton.get());
    // The skip button disappears when the waiting time is gone. The skip changes no level: Chairs
    // is still at 1 in the totals at the end.
    ASSERT_TRUE(Pump([&] { return !chairs->_skipButton->activeSelf(); }));
    ExpectAgreement("Chairs skipped");

    // The stage's first level, played from its map, and the after-win ad.
    testsupport::ClickButton(testsupport::FindInLoadedScenes("RestaurantPopup", "LevelsTab"));
    driver.Step(3);
    {
        auto maps = testsupport::FindInLoadedScenes("LevelSelectionPopup")->GetComponentsInChildren<LevelSelectionPopup>(true);
        ASSERT_FALSE(maps.empty());
        maps.front()->_levels.at(0)->OnPlayButtonClick();
    }
    ASSERT_TRUE(Pump([] { return GameplayManager::IsInGameplay; }));
    PlayLevelToItsEnd();
    // The level's end is queued some frames after the level is seen as finished, so the action is
    // waited for before its values are read.
    ASSERT_TRUE(Pump([] { return QueuedFinishLevel() != nullptr; }));
    EXPECT_GT(QueuedFinishLevel()->GainedStars, 0);
    // Copied now, because the check below runs frames until the queue is answered and the action
    // may then be gone. Income and XP depend on how the level was played, so the final sums use
    // these values and not fixed numbers.
    const int32_t levelIncome = QueuedFinishLevel()->GainedMoney + QueuedFinishLevel()->GainedTip;
    const int32_t levelXP = QueuedFinishLevel()->GainedXP;
    ExpectAgreement("level 1 finished");
    // Belongs to the gameplay scene, so it must not be used after the continue button has made
    // that scene unload.
    LevelFinishPopup* finish = GameplayManager::Instance->_levelFinishPopup.get();
    driver.Step(40);
    finish->OnAdButtonClick();
    // The claimed tag is the sign that the ad has ended and its reward was given; only then are
    // the totals compared.
    ASSERT_TRUE(Pump([&] { return finish->_adRewardIsClaimedTag->activeSelf(); }));
    ExpectAgreement("the after-win ad");
    finish->OnContinueButtonClick();
    ASSERT_TRUE(Pump([] { return !engine::SceneManager::IsSceneLoaded("TarvashiGameplay") && Kitchen(); }));
    driver.Step(30);

    // The server is stopped and started again on its port and data folder.
    server->Stop();
    // Destroying the server, and not only stopping it, gives up its hold on the players file,
    // which the next server on this folder needs.
    server.reset();
    // The client must notice the loss first. Otherwise the connected state tested below could
    // still be that of the old connection.
    ASSERT_TRUE(Pump([] { return !ServerManager::IsConnectedToServer(); }));
    StartServer(port);
    ASSERT_TRUE(Pump([&] {
        // This server object is new, so its recorded frames start empty. A reconnect request among
        // them shows that the client came back by reconnecting, and not merely that some
        // connection exists.
        for (const auto& frame : server->Transport().Frames()) {
            if (frame.Key() == M::ReconnectRequest::Key) return ServerManager::IsConnectedToServer() && AllSentAnswered();
        }
        return false;
    }));
    ExpectAgreement("after the server's restart");

    // Kitchen buys after the restart, up to a level-up and its rewards.
    for (const char* food : {"Tarvash", "Ketchup", "Lettuce", "Tomato", "Bread", "Ketchup"}) {
        BuyInKitchen(food);
    }
    const Totals end = ClientTotals();
    // The fixed parts come to 750 + 50 - 40 - 200 = 560 before the level and -260 after the
    // restart, so 300 coins remain plus the level's income and its ad. The two equipment upgrades
    // are absent because they were paid by ads.
    EXPECT_EQ(end.coin, 750 + 50 - 40 - 200 + levelIncome + TestGameServer::AfterWinLevelAdReward.Coin - 160 - 20 - 30 -
                            30 - 80 + 100 - 40)
        << "the task, the level, its ad and the level 2 reward included";
    EXPECT_EQ(end.gem, 17 + 1);
    EXPECT_EQ(end.level, 2);
    // Before the level's own XP the gains up to the second Bread are 52 + 32 + 16 = 100, just what
    // the level-up takes away. What stays is levelXP plus 16 for the second Ketchup.
    EXPECT_EQ(end.xp, 10 + 10 + 9 + 8 + 15 + levelXP + 8 * 4 + 16 - 100 + 16);
    EXPECT_EQ(end.stars.at("Tarvashi").size(), 1u);
    EXPECT_EQ(end.items.at("Tarvashi/Ketchup"), 2);
    EXPECT_EQ(end.items.at("Tarvashi/Chairs"), 1);

    // A third server on the same folder reads the same player back.
    server->Stop();
    server.reset();
    // No frame runs between this start and the comparison, so the client has had no chance to send
    // anything and the totals can only come from the file.
    StartServer(port);
    EXPECT_EQ(Model(), end);
}

// An older version's save, migrated by the client while the server is away, and upgrades
// bought offline on it: the login brings the migrated save and the queued actions, and the
// server prices them on the migrated levels, then credits the login's rewards after the
// batch the client takes its totals from.
TEST_F(TestGameServerSessionTest, AMigratedSavePlayedOfflineIsPricedOnItsOwnLevelsWhenTheServerComesUp) {
    using Json = nlohmann::json;
    // Builds one item entry of the old save. Its Progress is not the new level: the value 2 given
    // to the fryer and to Bread is checked below as level 1 after the migration.
    auto upgradable = [](const char* id, int progress) {
        return Json{{"Id", id}, {"Seen", true}, {"Progress", progress}, {"StartedTime", 1700000000}, {"InProgress", false}};
    };
    Json tarvashi{{"Id", "tarvashi"}, {"Consumables", Json::object()}, {"LevelStars", {{"1", 3}}}, {"Unlocked", true},
                  {"InteriorUpgradables", Json::object()},
                  {"EquipmentUpgradables", {{"a", upgradable("deepfryer", 2)}}},
                  {"FoodUpgradables", {{"a", upgradable("bread", 2)}}},
                  {"TaskStats", Json::object()}, {"Tasks", Json::object()}, {"openedAtLvl", 0}};
    // The old save counts the player's level from zero: Level 0 becomes level 1, so the single
    // level-up below ends at 2. With 90 XP the player stands just short of the 100 it takes.
    Json save{{"Version", 10018},
              {"Player", {{"firstVersion", "1.0.3"}, {"Gem", 4}, {"Gold", 300}, {"Xp", 90}, {"Level", 0},
                          {"Stages", {{"s1", tarvashi}}}, {"Achievements", Json::object()}, {"Stats", Json::object()},
                          {"createdAt", 1600000000}}}};
    // Written before the Loading scene runs, which is where the client picks it up. The stream is
    // a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(dataDir / "player.dat") << save.dump();

    // A port with nobody on it yet.
    StartServer();
    const uint16_t port = server->Port();
    server->Stop();
    server.reset();
    engine::SceneManager::LoadSceneNow("Loading");
    // Waits for the menu alone, without a login, since nobody answers yet. The limits are its own:
    // 30 seconds and 2000.
    ASSERT_TRUE(testsupport::PumpUntil(driver, [] {
        auto* active = engine::SceneManager::GetActiveScene();
        return active && active->name() == "MainMenu" && MainMenuManager::Instance;
    }, {}, std::chrono::seconds(30), 2000));
    ASSERT_FALSE(AuthenticationManager::IsAuthenticated());
    EXPECT_EQ(ClientTotals().coin, 300);
    EXPECT_EQ(ClientTotals().items.at("Tarvashi/Bread"), 1);

    testsupport::ClickButton(testsupport::FindInLoadedScenes("TarvashiCard", "PlayButton"));
    ASSERT_TRUE(Pump([] { return MainMenuManager::Instance->IsStageSceneLoaded() && Kitchen(); }));
    driver.Step(30);
    // BuyInKitchen cannot be used here, because it waits for a server to agree with. The purchases
    // stay in the client's queue until the login.
    for (const char* food : {"Bread", "Ketchup"}) {
        Select(food);
        Kitchen()->OnUpgradeButtonClick();
    }
    const Totals offline = ClientTotals();
    // Second-level Bread costs 80, level 2 pays 100 and first-level Ketchup costs 20, so the purse
    // is back at 300.
    EXPECT_EQ(offline.coin, 300 - 80 + 100 - 20) << "Bread's second upgrade, the level 2 reward, Ketchup";
    EXPECT_EQ(offline.gem, 4 + 1);
    EXPECT_EQ(offline.level, 2);
    // Bread brings 90 + 16 = 106 XP, the level-up leaves 6, and Ketchup makes it 14. A server that
    // priced Bread as a first level would not reach this number.
    EXPECT_EQ(offline.xp, 90 + 16 - 100 + 8);
    EXPECT_EQ(offline.items.at("Tarvashi/Bread"), 2);
    EXPECT_EQ(offline.items.at("Tarvashi/DeepFryer"), 1);

    // Back in the menu, where the login's rewards are shown.
    if (RewardShown("reward_popup_level_up_title")) ClaimReward();
    Kitchen()->OnBackButtonClick();
    driver.Step(10);
    // The server comes up on the port the client has been trying all along, with no player in its
    // folder, so what it knows comes from the client's login.
    StartServer(port);
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated() && AllSentAnswered(); }));
    // The batch's totals were what the client counted offline; the welcome-back reward came
    // after them, and the leaderboard's with the menu's data.
    ASSERT_TRUE(Pump([] {
        return RewardShown("reward_popup_welcome_back_reward_title") &&
               MainMenuManager::IsSentGetPlayerMainMenuDataRequestBefore();
    }));
    const auto& leaderboard = TestGameServer::LeaderboardReward;
    {
        // The client must stand at its offline totals plus the welcome-back reward, 300 + 250 =
        // 550 coins. Had the batch's totals been applied after that reward, the 250 would be lost
        // again and this would fail.
        Totals ahead = offline;
        ahead.coin += TestGameServer::WelcomeBackReward.Coin;
        ahead.gem += TestGameServer::WelcomeBackReward.Gem;
        EXPECT_EQ(ClientTotals(), ahead);
        // The server also counts the day's and the leaderboard's rewards, which the client credits
        // only as their popups open.
        ahead.coin += TestGameServer::DailyRewards()[TestGameServer::WonDailyRewardIndex].Coin + leaderboard.Coin;
        ahead.gem += leaderboard.Gem;
        EXPECT_EQ(Model(), ahead);
    }
    ClaimReward();
    ASSERT_TRUE(Pump([] {
        auto* daily = MenuComponent<DailyRewardManager>();
        return daily && daily->_dailyRewardPopup && daily->_dailyRewardPopup->IsActive();
    }));
    MenuComponent<DailyRewardManager>()->_dailyRewardPopup->DisablePopup();
    ASSERT_TRUE(Pump([] { return RewardShown(MainMenuManager::LeaderboardRewardTitleKey); }));
    ClaimReward();
    ExpectAgreement("welcome-back, daily and leaderboard rewards after the offline batch");
    EXPECT_EQ(ClientTotals().coin, offline.coin + 250 + 200 + leaderboard.Coin);
    EXPECT_EQ(ClientTotals().gem, offline.gem + 3 + leaderboard.Gem);
}

// The festival's dish, made from the raw materials the server gave the player: the server
// takes them, records the dish and pays its reward as the client does.
TEST_F(TestGameServerSessionTest, AFestivalDishMadeFromTheServersRawMaterialsIsCountedAsTheClientCountsIt) {
    // Starting with the festival switches the login rewards off, so the dish is the only thing
    // that can move the coins.
    StartServer(0, true);
    engine::SceneManager::LoadSceneNow("Loading");
    ASSERT_TRUE(Pump([] {
        auto* active = engine::SceneManager::GetActiveScene();
        return active && active->name() == "MainMenu" && AuthenticationManager::IsAuthenticated();
    }));
    ASSERT_TRUE(Pump([] { return FoodFestivalManager::IsLoadedCompletely(); }));
    ASSERT_TRUE(Pump([] {
        // The popup's root is tested for being active in the hierarchy, as the object can be found
        // while it is still hidden.
        auto* popup = testsupport::FindInLoadedScenes("FoodFestivalEventStartPopup", "Root");
        return popup && popup->activeInHierarchy();
    }));
    // The start popup covers the menu and has to be gone before the festival badge is clicked.
    FoodFestivalManager::Instance->_eventStartPopup->DisablePopup();
    driver.Step(20);
    testsupport::ClickButton(testsupport::FindInLoadedScenes("FoodFestivalBadge", "Badge"));
    driver.Step(2);
    FoodFestivalMenu* menu = FoodFestivalManager::Instance->_foodFestivalMenu.get();
    ASSERT_TRUE(menu && menu->_popup->IsActive());
    testsupport::ClickButton(&menu->_dishes.at(0)->gameObject());
    driver.Step(2);
    // The button is enabled only if the materials suffice, so this shows that the server's
    // inventory reached the client before the dish is made.
    ASSERT_TRUE(menu->_makeDishArea->_makeDishButton->IsInteractable());
    const int32_t coins = ClientTotals().coin;
    testsupport::ClickButton(&menu->_makeDishArea->_makeDishButton->gameObject());
    ASSERT_TRUE(Pump([] { return RewardPopup::Instance && RewardPopup::Instance->_popup->IsActive(); }));
    EXPECT_EQ(ClientTotals().coin, coins + 100) << "the first dish's reward";
    ExpectAgreement("the first dish made");
    auto player = server->Player(Device);
    ASSERT_TRUE(player);
    // Coins alone would not show which dish was recorded, so the list of made dishes is compared
    // too.
    EXPECT_EQ(player->FestivalMadeDishes, FoodFestivalManager::MadeDishesIds);
    // Sizes are asserted first because the loop uses one index for both lists. The comparison goes
    // place by place, so the order of the materials must match as well.
    ASSERT_EQ(player->FestivalInventory.size(), FoodFestivalManager::RawMaterialsRemainingCount.size());
    for (size_t i = 0; i < player->FestivalInventory.size(); ++i) {
        EXPECT_EQ(player->FestivalInventory[i].Id, FoodFestivalManager::RawMaterialsRemainingCount[i].Id);
        EXPECT_EQ(player->FestivalInventory[i].Count, FoodFestivalManager::RawMaterialsRemainingCount[i].Count);
    }
}

} // namespace
