/*
 * Runs the login from connection to loaded account over loopback sockets against scripted servers.
 * A test queues the expected requests and their replies as one script per connection, loads a
 * scene with the network objects and pumps frames until a condition holds. It then decodes the
 * frames the server received and compares them with the stored preferences, the action queue and
 * the log. Scripts and settings have to be in place before the scene is loaded, because loading it
 * starts the connection. The fixtures build on one another: plain login, discovery of the server
 * address, and logins that stop for a dialog.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "shell/DialogPopup.h"
#include "shell/LocalizationManager.h"
#include "Models/AuthenticateRequest.h"
#include "Models/AuthenticateResponse.h"
#include "Models/GameplayProgress.h"
#include "Models/PingRequest.h"
#include "Models/PingResponse.h"
#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Models/ReconnectRequest.h"
#include "Models/ReconnectResponse.h"
#include "Models/RefillFood.h"
#include "Models/SelectAccountAfterAuthenticationRequest.h"
#include "Models/SelectAccountAfterAuthenticationResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/InternetConnectionManager.h"
#include "Networking/LocationChecker.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerManager.h"
#include "Networking/ServerTimeManager.h"
#include "platform/ScriptedPinger.h"
#include "scenes/NetworkObjects.h"
#include "scenes/ShellObjects.h"
#include "shell/LoadingSceneManager.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "shell/LocalizeRtlText.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/LevelUpManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/HttpStub.h"
#include "tests/support/game/NetworkPump.h"
#include "tests/support/game/ScriptedGameServer.h"
#include "scenes/GameSignals.h"

namespace {

using namespace Pelmora::Models;
using testsupport::HttpStub;
using testsupport::ScriptedGameServer;
using testsupport::ServerScript;
using Bytes = std::vector<uint8_t>;
using State = ServerManager::ServerConnectionState;

// The default is a reply the client accepts: it holds GeneralConfigs and PlayerData, and the login
// is refused when PlayerData is absent. Tests recognise an accepted login by the stored PlayerID
// 42.
Bytes LoginReply(AuthenticateResponseResult result = AuthenticateResponseResult::OK) {
    AuthenticateResponse r;
    r.Result = result;
    r.ServerCurrentDateTimeString = "2025,12,31,23,59,58";
    r.GeneralConfigs = GeneralConfigs{};
    PlayerData data;
    data.PlayerID = 42;
    r.PlayerData = data;
    return r.Serialize();
}

// Result and coin are what the tests vary. An accepted batch writes the coin to the preferences,
// so a distinct number such as 500 or 7 shows which reply was applied.
Bytes BatchReply(ProcessGameplayActionsResponseResult result, int coin) {
    ProcessGameplayActionsResponse r;
    r.Result = result;
    r.Coin = coin;
    r.Gem = 3;
    r.Level = 4;
    r.XP = 5;
    return r.Serialize();
}

Bytes Encode(const Message& m) { return m.Serialize(); }

std::unique_ptr<Message> Decode(const testsupport::ReceivedFrame& f) { return Message::Deserialize(f.payload); }

class LoginFlowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ConnectGameSignals();  // the menu, shop and shell hear the floors below, as in the game
        GameplayActionsManager::Initialize();
        pinger = testsupport::UseLoopbackNetwork();
        engine::SceneManager::RegisterScene("NetworkTest", [](engine::Scene& scene) { AddNetworkObjects(scene); });
    }
    void TearDown() override {
        engine::Runtime::ResetAll();
        EngineTest::TearDown();
    }
    // Points the client straight at the scripted server, so the first frame it receives is the
    // login and not a probe. The server's scripts must have been added before this call. The
    // discovery tests load the scene themselves and do not come through here.
    void StartWith(ScriptedGameServer& server, const std::string& scene = "NetworkTest") {
        auto& s = NetworkSettings::Current();
        s.testServerHost = server.Host();
        s.testServerPort = server.Port();
        engine::SceneManager::LoadSceneNow(scene);
    }
    // Replies arrive over real sockets at no fixed frame, so tests wait for a condition instead of
    // counting frames. The result has to be asserted, or a stalled login would run on into checks
    // that make no sense.
    bool Pump(const std::function<bool()>& condition) { return testsupport::PumpUntil(driver, condition); }
    // While the player is logged in and connected the action goes to the server at once. Before
    // the login or offline it stays in the queue and travels in the next batch.
    void Queue(Stage stage) {
        auto action = std::make_unique<RefillFood>();
        action->Stage = stage;
        GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
    }

    std::shared_ptr<platform::ScriptedPinger> pinger;
};

TEST_F(LoginFlowTest, AFirstLoginWithAnEmptyQueueAuthenticatesAtOnce) {
    ScriptedGameServer server;
    // HoldOpen keeps the connection standing after the reply; a close here would start a reconnect
    // and disturb the state and frame checks below.
    server.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).HoldOpen());
    StartWith(server);
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    EXPECT_EQ(ServerManager::State(), State::Connected);
    auto frames = server.Frames();
    // One frame in all: with an empty queue no batch follows the login, and the login's own reply
    // completes the authentication.
    ASSERT_EQ(frames.size(), 1u);
    // Frame ids count from 1 and start again on a new connection, as the reconnect test below
    // shows for its second one.
    EXPECT_EQ(frames[0].id, 1);
    auto request = Decode(frames[0]);
    ASSERT_TRUE(request && request->As<AuthenticateRequest>());
    const auto& login = *request->As<AuthenticateRequest>();
    // Nothing is stored on this device yet, so the login is marked as the first. After
    // PlayedBefore the same field is false.
    EXPECT_TRUE(login.IsFirstAuthentication);
    EXPECT_FALSE(login.HasOfflineData);
    ASSERT_TRUE(login.ClientData);
    EXPECT_EQ(login.ClientData->DeviceID, "test-device-0001");
    EXPECT_EQ(login.ClientData->Country, "Iran");
    EXPECT_EQ(PlayerPrefsManager::GetInt("PlayerID", 0), 42);
    ASSERT_TRUE(AuthenticationManager::ReceivedPlayerData);
    EXPECT_TRUE(engine::Log::Contains("SERVER ----------->>> Connected to 127.0.0.1"));
    EXPECT_TRUE(engine::Log::Contains("We are Online!"));
    // The device clock is 2026-01-01 00:00:00 and the server said 23:59:58 the day before.
    EXPECT_GT(ServerTimeManager::TimeDifferenceBetweenServerClient, std::chrono::seconds(1));
    EXPECT_TRUE(server.Failures().empty());
}

TEST_F(LoginFlowTest, WithQueuedActionsTheLoginFlushesTheQueueAndAuthenticatesOnTheAcceptedBatch) {
    Queue(Stage::Pizza);
    Queue(Stage::Kababi);
    ScriptedGameServer server;
    // The 300 ms before the batch reply open a gap in which the login is answered but the batch is
    // not. The check that the player is not yet authenticated needs that gap.
    server.AddScript(ServerScript()
                         .Expect(AuthenticateRequest::Key)
                         .Reply(LoginReply())
                         .Expect(ProcessGameplayActionsRequest::Key)
                         .Delay(std::chrono::milliseconds(300))
                         .Reply(BatchReply(ProcessGameplayActionsResponseResult::OK, 500))
                         .HoldOpen());
    StartWith(server);
    ASSERT_TRUE(Pump([&] { return server.Frames().size() >= 2; }));
    // Two frames have arrived, so the login reply was processed and the batch sent, yet the player
    // counts as logged in only when the batch is accepted.
    EXPECT_FALSE(AuthenticationManager::IsAuthenticated());
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(Decode(frames[0])->As<AuthenticateRequest>()->HasOfflineData);
    auto batch = Decode(frames[1]);
    ASSERT_TRUE(batch->As<ProcessGameplayActionsRequest>());
    // Both actions queued before the login travel in one batch, not in a frame of their own.
    EXPECT_EQ(batch->As<ProcessGameplayActionsRequest>()->Actions->size(), 2u);
    EXPECT_EQ(frames[1].id, 2);
    // The queue is emptied by the accepted batch, and the coin of its reply replaces the local
    // value.
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin", 0), 500);
}

TEST_F(LoginFlowTest, AForcedUpdateLeavesThePlayerOutAndTheLoginIsNotSentAgain) {
    AuthenticateResponse force;
    force.Result = AuthenticateResponseResult::ForceUpdate;
    force.ServerCurrentDateTimeString = "2026,1,1,0,0,0";
    force.GeneralConfigs = GeneralConfigs{};
    force.UpdateButtonURL = "https://example.invalid/update";
    force.VersionCheckMessages = VersionCheckMessages{};
    ScriptedGameServer server;
    server.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(Encode(force)).Close());
    StartWith(server);
    ASSERT_TRUE(Pump([] { return engine::Log::Contains("SERVER ----------->>> Disconnected"); }));
    // The client does connect again after the forced update. Being connected and being
    // authenticated are separate states: this second connection stands without a login on it.
    ASSERT_TRUE(Pump([&] { return server.ConnectionCount() == 2 && ServerManager::IsConnectedToServer(); }));
    // Ten more frames give an unwanted second login the chance to show up in the frame count,
    // which has to stay at 1.
    driver.Step(10);
    EXPECT_FALSE(AuthenticationManager::IsAuthenticated());
    EXPECT_EQ(server.Frames().size(), 1u);
    EXPECT_EQ(AuthenticationManager::UpdateButtonURL, "https://example.invalid/update");
}

TEST_F(LoginFlowTest, ALoginReplyLackingARecordIsNotUsedAndTheLoginIsSentAgainOnTheNextConnection) {
    AuthenticateResponse broken;
    broken.ServerCurrentDateTimeString = "2026,1,1,0,0,0";
    broken.GeneralConfigs = GeneralConfigs{};  // OK without PlayerData
    // Month 13 makes the time string unusable, and this reply carries no records either.
    AuthenticateResponse badTime;
    badTime.ServerCurrentDateTimeString = "2026,13,1,0,0,0";
    ScriptedGameServer server;
    // All three scripts hold their connection open, so it is the client that drops a connection
    // whose login reply it cannot use. Two refused replies and one accepted reply make the three
    // connections counted below.
    server.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(Encode(broken)).HoldOpen());
    server.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(Encode(badTime)).HoldOpen());
    server.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).HoldOpen());
    StartWith(server);
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    EXPECT_EQ(server.ConnectionCount(), 3);
    EXPECT_TRUE(engine::Log::Contains("AuthenticationManager: the reply lacks PlayerData"));
    EXPECT_EQ(PlayerPrefsManager::GetInt("PlayerID", 0), 42);
}

TEST_F(LoginFlowTest, AConnectionLostDuringABatchSendsEverythingAgainOnTheReconnect) {
    ScriptedGameServer server;
    // The server closes on receiving the batch without answering it, so the client cannot know
    // whether the action was applied and has to keep it.
    server.AddScript(ServerScript()
                         .Expect(AuthenticateRequest::Key)
                         .Reply(LoginReply())
                         .Expect(ProcessGameplayActionsRequest::Key)
                         .Close());
    // The player was authenticated before the loss, so the next connection opens with a
    // ReconnectRequest instead of a full login.
    server.AddScript(ServerScript()
                         .Expect(ReconnectRequest::Key)
                         .Reply(Encode(ReconnectResponse{}))
                         .Expect(ProcessGameplayActionsRequest::Key)
                         .Reply(BatchReply(ProcessGameplayActionsResponseResult::OK, 7))
                         .HoldOpen());
    StartWith(server);
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    Queue(Stage::Pizza);
    // Makes sure the batch has reached the server before the loss is awaited; otherwise the second
    // connection would not be testing a repeated send.
    ASSERT_TRUE(server.WaitForFrames(2));
    ASSERT_TRUE(Pump([] { return engine::Log::Contains("SERVER ----------->>> Disconnected"); }));
    EXPECT_EQ(ServerManager::State(), State::WaitingForInternet);
    Queue(Stage::Kababi);  // offline: stored, not sent
    // The checks below follow without another frame, so being connected has to mean here that both
    // the reconnect and its batch have been answered.
    ASSERT_TRUE(Pump([] { return ServerManager::IsConnectedToServer(); }));
    // Connections are numbered from 0, so this is the second one.
    auto second = server.FramesOf(1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].id, 1);
    EXPECT_TRUE(Decode(second[0])->As<ReconnectRequest>());
    // The action from the unanswered batch and the one queued offline are sent together: one plus
    // one makes two.
    EXPECT_EQ(Decode(second[1])->As<ProcessGameplayActionsRequest>()->Actions->size(), 2u);
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin", 0), 7);
    driver.Step(20);
    // Two frames on each connection: login and batch, then reconnect and batch.
    EXPECT_EQ(server.Frames().size(), 4u);  // nothing sent twice after the reply
}

TEST_F(LoginFlowTest, AReconnectWithoutReplyInTimeIsGivenUpAndMadeAgain) {
    // One second keeps the wait on the silent second connection short; the test ends only after
    // this deadline has run out once.
    NetworkSettings::Current().replyDeadlineSeconds = 1;
    ScriptedGameServer server;
    server.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).Delay(std::chrono::milliseconds(5)).Close());
    // Accepts the reconnect and stays silent with the connection open, so nothing but the client's
    // own deadline can end the wait.
    server.AddScript(ServerScript().Expect(ReconnectRequest::Key).HoldOpen());
    server.AddScript(ServerScript().Expect(ReconnectRequest::Key).Reply(Encode(ReconnectResponse{})).HoldOpen());
    StartWith(server);
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    ASSERT_TRUE(Pump([&] { return server.ConnectionCount() == 3 && ServerManager::IsConnectedToServer(); }));
    // One login and two reconnects. The unanswered reconnect is repeated on a new connection, not
    // a second time on the old one.
    EXPECT_EQ(server.Frames().size(), 3u);
}

TEST_F(LoginFlowTest, TheSilentReconnectAttemptsAreSpacedOut) {
    NetworkSettings::Current().reconnectSpacingSeconds = 2;
    ScriptedGameServer server;
    // The default script serves each connection that has no script of its own. Closing at once
    // makes every attempt fail, so the client keeps trying.
    server.SetDefaultScript(ServerScript().Close());
    StartWith(server);
    ASSERT_TRUE(Pump([&] { return server.ConnectionCount() >= 1; }));
    ASSERT_TRUE(Pump([&] { return server.ConnectionCount() >= 2; }));
    // 330 frames at 60 per second are 5.5 s of game time. The short sleep gives the server's
    // sockets real time to accept what the frames have started.
    for (int i = 0; i < 330; ++i) {  // 5.5 s of frames
        driver.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The attempts after the first are at least 2 s apart.
    EXPECT_LE(server.ConnectionCount(), 5);
}

// These tests set address list links and no test server. The client fetches a list over HTTP,
// probes the addresses in it with a PingRequest and then opens the main connection to the one that
// answered.
class DiscoveryTest : public LoginFlowTest {};

TEST_F(DiscoveryTest, TheSecondProbeAnsweringFirstWinsAndIsRemembered) {
    ScriptedGameServer silent;  // accepts and never answers the ping
    silent.SetDefaultScript(ServerScript().HoldOpen());
    ScriptedGameServer game;
    // The probe and the main connection are two separate connections to the same server, so it
    // needs two scripts, used in the order they were added.
    game.AddScript(ServerScript().Expect(PingRequest::Key).Reply(Encode(PingResponse{})).HoldOpen());
    game.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).HoldOpen());
    HttpStub http;
    http.Set("/l0", {500, "", {}});
    // The first link fails with status 500, so this one is asked. Of its three addresses one stays
    // silent, one answers and the last is refused before any connection, since 99999 is above the
    // highest port, 65535.
    http.Set("/l1", {200, "{\"IP\":[\"" + silent.Address() + "\",\"" + game.Address() + "\",\"1.2.3.4:99999\"],\"Timeout\":1}", {}});
    auto& s = NetworkSettings::Current();
    s.addressListLinks = {http.Url("/l0"), http.Url("/l1")};
    s.pingHosts = {"127.0.0.1"};
    engine::SceneManager::LoadSceneNow("NetworkTest");
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    // The winning address is stored. The client falls back on these two preferences when no link
    // gives a usable list.
    EXPECT_EQ(PlayerPrefsManager::GetString("ServerIP", ""), "127.0.0.1");
    EXPECT_EQ(PlayerPrefsManager::GetInt("ServerPort", 0), game.Port());
    EXPECT_EQ(game.ConnectionCount(), 2);  // the probe, then the main connection
    EXPECT_TRUE(silent.WaitForClientClose(1));  // the losing probe was closed
    auto requests = http.Requests();
    // One request per link: the failed first link is not asked again before the second.
    ASSERT_EQ(requests.size(), 2u);
    // Each list request tells the server who is asking: build version, market, device id and
    // current language, in this order.
    EXPECT_EQ(requests[0].query, "version=" + engine::Application::version() +
                                     "&market=CafeBazaar&deviceId=test-device-0001&lang=" +
                                     LocalizationManager::CurrentLanguage());
    EXPECT_TRUE(engine::Log::Contains("This link did not work. Let's try the next one"));
    EXPECT_TRUE(engine::Log::Contains("ServerIPConnection Not a valid address (IPv4:port): 1.2.3.4:99999"));
}

TEST_F(DiscoveryTest, MaintenanceKeepsTheClientOffline) {
    ScriptedGameServer game;
    HttpStub http;
    // The address itself is good, so it is the maintenance flag alone that keeps the client from
    // probing it.
    http.Set("/l0", {200, "{\"IP\":[\"" + game.Address() + "\"],\"Timeout\":1,\"IsUnderMaintenance\":true}", {}});
    NetworkSettings::Current().addressListLinks = {http.Url("/l0")};
    NetworkSettings::Current().pingHosts = {"127.0.0.1"};
    engine::SceneManager::LoadSceneNow("NetworkTest");
    ASSERT_TRUE(Pump([&] { return http.Requests().size() == 1; }));
    // Three seconds are well beyond the list's Timeout of 1, so a probe that was merely late would
    // have been seen by now.
    driver.StepSeconds(3);
    EXPECT_EQ(game.ConnectionCount(), 0);
    EXPECT_FALSE(ServerManager::IsConnectedToServer());
}

TEST_F(DiscoveryTest, ALateProbeAnswerStillConnects) {
    ScriptedGameServer game;
    game.AddScript(ServerScript()
                       .Expect(PingRequest::Key)
                       .Delay(std::chrono::milliseconds(300))
                       .Reply(Encode(PingResponse{}))
                       .HoldOpen());
    game.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).HoldOpen());
    HttpStub http;
    // With Timeout 0 the wait for this link ends at once, while the server answers the probe after
    // 300 ms. The probe must therefore stay open after the link has been reported as not working.
    http.Set("/l0", {200, "{\"IP\":[\"" + game.Address() + "\"],\"Timeout\":0}", {}});
    NetworkSettings::Current().addressListLinks = {http.Url("/l0")};
    NetworkSettings::Current().pingHosts = {"127.0.0.1"};
    engine::SceneManager::LoadSceneNow("NetworkTest");
    // Waiting for this line first proves the order: the link is written off, and only then does
    // the late answer lead to a login.
    ASSERT_TRUE(Pump([] { return engine::Log::Contains("None of the IPs of this link worked."); }));
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
}

TEST_F(DiscoveryTest, WhenNoLinkAnswersTheRememberedAddressIsProbed) {
    ScriptedGameServer game;
    game.AddScript(ServerScript().Expect(PingRequest::Key).Reply(Encode(PingResponse{})).HoldOpen());
    game.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).HoldOpen());
    // Stands for the address an earlier run stored after a successful probe.
    PlayerPrefsManager::SetString("ServerIP", "127.0.0.1");
    PlayerPrefsManager::SetInt("ServerPort", game.Port());
    HttpStub http;
    http.Set("/l0", {200, "not json", {}});
    http.Set("/l1", {200, "{\"IP\":[]}", {}});
    // Three ways in which a link can be of no use: a body that is not JSON, an empty list and a
    // path the stub does not know. Each is asked once, then the stored address is probed.
    NetworkSettings::Current().addressListLinks = {http.Url("/l0"), http.Url("/l1"), http.Url("/missing")};
    NetworkSettings::Current().pingHosts = {"127.0.0.1"};
    engine::SceneManager::LoadSceneNow("NetworkTest");
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    EXPECT_TRUE(engine::Log::Contains("Trying to connect to default IP and Port"));
    EXPECT_EQ(http.Requests().size(), 3u);
}

// The login's dialogs: the scene holds the app-wide dialog as well as the connection.
class LoginDialogsTest : public LoginFlowTest {
protected:
    static constexpr const char* Scene = "LoginDialogsTest";
    // Has to differ from the packaged version, or the checks could not tell whether the packaged
    // files or the server's changes are in use.
    static constexpr const char* ServerConfigsVersion = "1.0.7";

    void SetUp() override {
        LoginFlowTest::SetUp();
        engine::SceneManager::RegisterScene(Scene, [](engine::Scene& scene) {
            AddShellObjects(scene);
            AddNetworkObjects(scene);
        });
        engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene&) {});
        GameplayConfigsManager::Initialize();  // the packaged set
        packagedVersion = GameplayConfigsManager::GameplayConfigsVersion().value_or("");
        ASSERT_FALSE(packagedVersion.empty());
        // The language the player chose; the login switches to Farsi whatever it is.
        LocalizationManager::SetLanguage("English");
        ASSERT_EQ(LocalizationManager::CurrentLanguage(), "English");
    }
    void TearDown() override {
        LoginFlowTest::TearDown();
    }

    // A player of this device who has played: an id, a wallet, a level, a name, a paid
    // purchase not yet settled, configuration files changed by the server and one queued
    // action.
    void PlayedBefore(std::optional<int> level) {
        // With these values stored the login is no longer a first one, and 42 is also the id the
        // server sends back when this device's account stays.
        PlayerPrefsManager::SetInt("PlayerID", 42);
        PlayerPrefsManager::SetInt("Coin", 100);
        PlayerPrefsManager::SetInt("Gem", 10);
        PlayerPrefsManager::SetInt("XP", 40);
        // Without a value the key stays absent, and the account dialog then shows level 1 for this
        // device.
        if (level) {
            PlayerPrefsManager::SetInt("Level", *level);
        }
        PlayerPrefsManager::SetString("Username", "ThisDevice");
        PlayerPrefsManager::SetString("zarinpal_pending_purchases", "paid");
        // Moves the version from the packaged one to ServerConfigsVersion, so that a later return
        // to the packaged files can be seen in the version alone.
        GameplayConfigsManager::UpdateGameplayConfigs(
            ServerConfigsVersion, std::vector<ChangedGameplayConfig>{ChangedGameplayConfig{"Stages", "[]"}});
        ASSERT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), ServerConfigsVersion);
        Queue(Stage::Pizza);
    }

    static DialogPopup& Dialog() { return *DialogPopup::Instance; }
    // Compares the title's key and not its text, so the result does not depend on the language. It
    // is false as long as no dialog instance exists, which lets it serve as a Pump condition from
    // the first frame.
    static bool DialogShows(const std::string& titleKey) {
        return DialogPopup::Instance && Dialog().IsActive() && Dialog()._titleTextLocalize->TextProperties.Key == titleKey;
    }
    // The icon's sprite, or "" when the dialog shows none.
    static std::string DialogIcon() {
        return Dialog()._iconObject->activeSelf() ? Dialog()._iconImage->sprite : std::string();
    }
    // Lets the dialog finish opening, as a player would before tapping.
    void Settle() { driver.StepSeconds(0.5f); }

    // Read in SetUp, before PlayedBefore changes the configuration; it is the version expected
    // after a wipe.
    std::string packagedVersion;
};

// Carries no PlayerData, so the login cannot finish on it: the client has to send an account
// choice first. The level given here is the second number in the dialog's message.
Bytes AnotherAccountReply(int32_t otherLevel) {
    AuthenticateResponse r;
    r.Result = AuthenticateResponseResult::FoundAnotherAccountWithThisDeviceID;
    r.ServerCurrentDateTimeString = "2026,1,1,0,0,0";
    r.GeneralConfigs = GeneralConfigs{};
    r.RepetitiveAccountLevel = otherLevel;
    return r.Serialize();
}

// The answer to the account choice: the older account whole, or only the player data.
Bytes AccountReply(bool olderAccount) {
    SelectAccountAfterAuthenticationResponse r;
    PlayerData data;
    // The id alone tells which account ended up loaded: 77 for the older one, 42 for this
    // device's.
    data.PlayerID = olderAccount ? 77 : 42;
    r.PlayerData = data;
    // When this device's account stays, the reply leaves wallet and progress out, so the local
    // values remain until the batch reply brings new ones.
    if (olderAccount) {
        r.Coin = 900;
        r.Gem = 45;
        r.Level = 12;
        r.XP = 300;
        r.Email = "old@example.invalid";
        r.IsFollowedInstagram = true;
        r.IsFollowedTelegram = false;
        r.IsFollowedTwitter = true;
        r.Username = "Ravoda";
        r.AvatarID = 3;
        UnlockedStageData pizza;
        pizza.Stage = Stage::Pizza;
        pizza.LevelsStars = std::vector<int32_t>{3, 2};
        GameplayProgress progress;
        progress.UnlockedStagesData = std::vector<UnlockedStageData>{pizza};
        r.GameplayProgress = progress;
    }
    return r.Serialize();
}

// Checks the wipe of the local account and then the loaded one. It relies on PlayedBefore for the
// old values and on AccountReply(true) for the new ones. A failed ASSERT in here leaves this
// function only; the calling test goes on.
void ExpectOlderAccountLoaded() {
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
    // The stored copy of the queue must be empty as well as the one in memory, or the old
    // account's actions could come back at the next start.
    auto stored = PlayerPrefsManager::GetMessagePack(GameplayActionsManager::PreferenceKey);
    EXPECT_TRUE(!stored || stored->empty());
    // The reply does contain a username, but it is held in ReceivedAccount, checked below, and not
    // written to this preference.
    EXPECT_FALSE(PlayerPrefsManager::HasKey("Username"));  // the wipe
    EXPECT_FALSE(PlayerPrefsManager::HasKey("MustFetchDataFromServer"));
    // A paid purchase that is not settled yet has to survive the wipe, or the player would lose
    // what was paid for.
    EXPECT_EQ(PlayerPrefsManager::GetString("zarinpal_pending_purchases", ""), "paid");
    EXPECT_EQ(PlayerPrefsManager::GetInt("PlayerID", 0), 77);
    const std::pair<const char*, int> wallet[] = {{"Coin", 900}, {"Gem", 45}, {"Level", 12}, {"XP", 300}};
    for (const auto& [key, value] : wallet) {
        // The default of -1 matches none of the expected values, so a missing key is reported and
        // cannot pass.
        EXPECT_EQ(PlayerPrefsManager::GetInt(key, -1), value) << key;
    }
    EXPECT_EQ(PlayerPrefsManager::GetString("Email", ""), "old@example.invalid");
    // The three flags are stored as the words true and false, not as integers.
    EXPECT_EQ(PlayerPrefsManager::GetString("IsFollowedInstagram", ""), "true");
    EXPECT_EQ(PlayerPrefsManager::GetString("IsFollowedTelegram", ""), "false");
    EXPECT_EQ(PlayerPrefsManager::GetString("IsFollowedTwitter", ""), "true");
    ASSERT_TRUE(AuthenticationManager::ReceivedAccount);
    EXPECT_EQ(AuthenticationManager::ReceivedAccount->Username, "Ravoda");
    EXPECT_EQ(AuthenticationManager::ReceivedAccount->AvatarID, 3);
    auto* pizza = GameplayProgressManager::GetUnlockedStageData(Stage::Pizza);
    ASSERT_NE(pizza, nullptr);
    EXPECT_EQ(pizza->LevelsStars, (std::optional<std::vector<int32_t>>{{3, 2}}));
}

// One path through the two account dialogs. An empty list of answers means that no dialog may be
// needed: the client has to send the choice by itself.
struct AccountChoiceCase {
    const char* name;
    std::optional<int> localLevel;   // the preference "Level" of this device
    bool mustFetchFromServer;        // left by an earlier rejected batch
    std::vector<bool> answers;       // Yes (true) or No, in the order the dialogs come
    // Selects the scripted account reply and the expected frames: two when the older account is
    // taken, three when this device's queue still has to be sent.
    bool olderAccountTaken;
};

// Makes GoogleTest print the case name in a failure message; without it the struct would be shown
// as raw bytes.
void PrintTo(const AccountChoiceCase& c, std::ostream* os) { *os << c.name; }

class AccountChoiceTest : public LoginDialogsTest, public ::testing::WithParamInterface<AccountChoiceCase> {};

TEST_P(AccountChoiceTest, TheAnswersDecideWhichAccountIsSentAndLoaded) {
    const AccountChoiceCase& c = GetParam();
    PlayedBefore(c.localLevel);
    if (c.mustFetchFromServer) {
        PlayerPrefsManager::SetString("MustFetchDataFromServer", "true");
    }
    ServerScript script;
    script.Expect(AuthenticateRequest::Key)
        .Reply(AnotherAccountReply(12))
        .Expect(SelectAccountAfterAuthenticationRequest::Key)
        .Reply(AccountReply(c.olderAccountTaken));
    // Taking the older account wipes the queue, so a batch is scripted only for the other outcome.
    // An Expect that was not met could not pass the failure check at the end.
    if (!c.olderAccountTaken) {
        script.Expect(ProcessGameplayActionsRequest::Key).Reply(BatchReply(ProcessGameplayActionsResponseResult::OK, 500));
    }
    ScriptedGameServer server;
    server.AddScript(script.HoldOpen());
    StartWith(server, Scene);

    // The dialog shows level 1 when this device has stored none.
    const std::string localLevel = std::to_string(c.localLevel.value_or(1));
    // Yes ends the questions on either dialog but means opposite things: the older account on the
    // first, this device's on the second. No switches to the other dialog. So No, No, Yes runs
    // first, second, first and takes the older account, while a third No before the Yes ends on
    // the second and keeps this one.
    bool firstDialog = true;
    for (size_t i = 0; i < c.answers.size(); ++i) {
        SCOPED_TRACE("answer " + std::to_string(i));
        if (firstDialog) {
            ASSERT_TRUE(Pump([] { return DialogShows("dialog_popup_another_account_title"); }));
            EXPECT_EQ(Dialog()._messageTextLocalize->TextProperties.Key, "dialog_popup_another_account_message");
            EXPECT_EQ(Dialog()._messageTextLocalize->replaceStrings(), (std::vector<std::string>{localLevel, "12"}));
            EXPECT_EQ(DialogIcon(), Dialog()._zividuVidodIconSprite);
        } else {
            ASSERT_TRUE(Pump([] { return DialogShows("dialog_popup_select_current_account_title"); }));
            EXPECT_EQ(Dialog()._messageTextLocalize->TextProperties.Key, "dialog_popup_select_current_account_message");
            EXPECT_TRUE(Dialog()._messageTextLocalize->replaceStrings().empty());
            EXPECT_EQ(DialogIcon(), "");
        }
        EXPECT_TRUE(Dialog()._yesNoButtonsObject->activeSelf());
        // Nothing goes to the server while the player chooses, not even on a later frame.
        Settle();
        // Still just the login.
        EXPECT_EQ(server.Frames().size(), 1u);
        EXPECT_FALSE(AuthenticationManager::IsAuthenticated());
        if (c.answers[i]) {
            Dialog().OnYesButtonClick();
        } else {
            Dialog().OnNoButtonClick();
            firstDialog = !firstDialog;
        }
    }
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    Settle();
    // The Yes has to close the dialog for good; the reply must not bring it back.
    EXPECT_FALSE(Dialog().IsActive());

    // Login and choice, plus the batch with the queued action when this device's account stays.
    const size_t expectedFrames = c.olderAccountTaken ? 2 : 3;
    ASSERT_TRUE(server.WaitForFrames(expectedFrames));
    // Waiting for frames ends as soon as enough have come. The extra steps let a surplus frame
    // arrive, so the exact count that follows means something.
    driver.Step(10);
    auto frames = server.Frames();
    ASSERT_EQ(frames.size(), expectedFrames);
    auto login = Decode(frames[0]);
    ASSERT_TRUE(login && login->As<AuthenticateRequest>());
    // PlayedBefore stored an id and queued an action, which is what turns both flags around
    // compared with a first login.
    EXPECT_FALSE(login->As<AuthenticateRequest>()->IsFirstAuthentication);
    EXPECT_TRUE(login->As<AuthenticateRequest>()->HasOfflineData);
    auto choice = Decode(frames[1]);
    ASSERT_TRUE(choice && choice->As<SelectAccountAfterAuthenticationRequest>());
    const auto& select = *choice->As<SelectAccountAfterAuthenticationRequest>();
    EXPECT_EQ(frames[1].id, 2);
    EXPECT_EQ(select.IsOldAccountSelected, c.olderAccountTaken);
    EXPECT_TRUE(select.HasOfflineData);  // the queued action is still there when the choice is sent
    ASSERT_TRUE(select.ClientData);
    EXPECT_EQ(select.ClientData->DeviceID, "test-device-0001");
    EXPECT_EQ(select.ClientData->Country, "Iran");
    // Taking the older account first goes back to the packaged files, to which the
    // server's changes for that account apply.
    EXPECT_EQ(select.ClientData->GameplayConfigsVersion,
              c.olderAccountTaken ? packagedVersion : std::string(ServerConfigsVersion));

    if (c.olderAccountTaken) {
        ExpectOlderAccountLoaded();
        EXPECT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), packagedVersion);
        // The older account is put to use by loading the main menu; the other outcome stays in the
        // scene where the login ran.
        ASSERT_TRUE(Pump([] { return engine::SceneManager::GetActiveScene()->name() == "MainMenu"; }));
    } else {
        // This device's account stays: its data is kept and its queued action is sent.
        auto batch = Decode(frames[2]);
        ASSERT_TRUE(batch && batch->As<ProcessGameplayActionsRequest>());
        EXPECT_EQ(frames[2].id, 3);
        ASSERT_EQ(batch->As<ProcessGameplayActionsRequest>()->Actions->size(), 1u);
        EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
        EXPECT_EQ(PlayerPrefsManager::GetString("Username", ""), "ThisDevice");
        EXPECT_EQ(PlayerPrefsManager::GetInt("PlayerID", 0), 42);
        // 500 comes from the batch reply and replaces the 100 that PlayedBefore stored, so the
        // batch was not just sent but applied.
        EXPECT_EQ(PlayerPrefsManager::GetInt("Coin", 0), 500);
        EXPECT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), ServerConfigsVersion);
        EXPECT_FALSE(AuthenticationManager::ReceivedAccount);
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), Scene);
    }
    EXPECT_TRUE(server.Failures().empty());
}

// The last argument makes the case name part of the test name. GoogleTest accepts only unique
// names of letters, digits and underscores there, so a case name must not contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Answers, AccountChoiceTest,
    ::testing::Values(AccountChoiceCase{"YesTakesTheOlderAccount", 7, false, {true}, true},
                      AccountChoiceCase{"NoThenYesKeepsThisDevicesAccount", 7, false, {false, true}, false},
                      AccountChoiceCase{"NoTwiceAsksAgainWithLevelOneWhenNoneIsStored", std::nullopt, false,
                                        {false, false, true}, true},
                      AccountChoiceCase{"NoThreeTimesThenYesKeepsThisDevicesAccount", 7, false,
                                        {false, false, false, true}, false},
                      AccountChoiceCase{"AfterARejectedBatchTheOlderAccountIsTakenWithoutAsking", 7, true, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct RecommendedUpdateCase {
    const char* name;
    std::string updateAddress;
    // The addresses expected to be opened, in order. An empty list also means that the rejection
    // error has to be logged.
    std::vector<std::string> opened;
};

void PrintTo(const RecommendedUpdateCase& c, std::ostream* os) { *os << c.name; }

class RecommendedUpdateTest : public LoginDialogsTest,
                              public ::testing::WithParamInterface<RecommendedUpdateCase> {};

// In contrast to a forced update, a recommended one does not hold the login up: the dialog and the
// rest of the login run side by side.
TEST_P(RecommendedUpdateTest, TheLoginGoesOnBehindTheDialogAndUpdateOpensOnlyTheGivenAddress) {
    const RecommendedUpdateCase& c = GetParam();
    AuthenticateResponse reply;
    reply.Result = AuthenticateResponseResult::OK;
    reply.ServerCurrentDateTimeString = "2026,1,1,0,0,0";
    reply.GeneralConfigs = GeneralConfigs{};
    PlayerData data;
    data.PlayerID = 42;
    reply.PlayerData = data;
    // This flag turns an ordinary accepted login into one that recommends an update; the rest of
    // the reply is what LoginReply would send.
    reply.IsNewerVersionAvailable = true;
    reply.UpdateButtonURL = c.updateAddress;
    VersionCheckMessages messages;
    messages.RecommendedUpdateMessage = LocalizedText{"Farsi text of the update", "English text of the update"};
    // Sent along with the recommended text so that showing the wrong message would fail the text
    // check.
    messages.ForceUpdateMessage = LocalizedText{"Farsi forced", "English forced"};
    reply.VersionCheckMessages = messages;
    // Gives the login a batch to send while the dialog is open. The coin value 250 later proves
    // that its reply was applied behind the dialog.
    Queue(Stage::Kababi);
    ScriptedGameServer server;
    server.AddScript(ServerScript()
                         .Expect(AuthenticateRequest::Key)
                         .Reply(Encode(reply))
                         .Expect(ProcessGameplayActionsRequest::Key)
                         .Reply(BatchReply(ProcessGameplayActionsResponseResult::OK, 250))
                         .HoldOpen());
    StartWith(server, Scene);

    ASSERT_TRUE(Pump([] { return DialogShows("dialog_popup_recommended_update_title"); }));
    EXPECT_TRUE(Dialog()._recommendedUpdateButtonsObject->activeSelf());
    // The dialog has separate button groups, and the forced one has to stay hidden so that the
    // player can put the update off.
    EXPECT_FALSE(Dialog()._forceUpdateButtonObject->activeSelf());
    EXPECT_EQ(DialogIcon(), Dialog()._updateIconSprite);
    // The server's text in the language the login has just set.
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Farsi");
    EXPECT_EQ(Dialog()._messageTextLocalize->Text(), "Farsi text of the update");
    EXPECT_EQ(AuthenticationManager::UpdateButtonURL, c.updateAddress);
    // Behind the open dialog the queue is flushed and the player logged in.
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    EXPECT_TRUE(Dialog().IsActive());
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin", 0), 250);

    Settle();
    Dialog().OnUpdateButtonClick();
    EXPECT_EQ(engine::Application::OpenedUrls(), c.opened);
    // The two sides must agree: the error is logged exactly when nothing was opened, and that
    // includes an empty address.
    EXPECT_EQ(engine::Log::Contains(DialogPopup::RejectedUpdateAddressError), c.opened.empty());
    // Pressing Update leaves the dialog open, so the player can come back to it; Later is what
    // closes it.
    EXPECT_TRUE(Dialog().IsActive());

    Dialog().OnLaterButtonClick();
    Settle();
    EXPECT_FALSE(Dialog().IsActive());
    // Later must not open anything, so the list is the same as after the Update press.
    EXPECT_EQ(engine::Application::OpenedUrls(), c.opened);
    EXPECT_TRUE(AuthenticationManager::IsAuthenticated());
    driver.Step(10);
    EXPECT_EQ(server.Frames().size(), 2u);
    EXPECT_TRUE(server.Failures().empty());
}

// Web and store addresses are passed on unchanged. A file address and an empty one open nothing
// and log the error instead.
INSTANTIATE_TEST_SUITE_P(
    Addresses, RecommendedUpdateTest,
    ::testing::Values(
        RecommendedUpdateCase{"AWebAddress", "https://example.invalid/pelmora", {"https://example.invalid/pelmora"}},
        RecommendedUpdateCase{"AStoreAddress", "bazaar://details?id=ir.pelmora", {"bazaar://details?id=ir.pelmora"}},
        RecommendedUpdateCase{"AFileAddressIsNotOpened", "file:///etc/passwd", {}},
        RecommendedUpdateCase{"NoAddressOpensNothing", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginDialogsTest, ARejectedBatchWipesTheStoreKeepsTheWalletAndItsOkLoadsTheServersAccount) {
    PlayedBefore(3);
    ScriptedGameServer server;
    // The login is answered with OK, the batch with the queued action is refused, and the third
    // exchange fetches the account the server holds. No batch follows it, because the refusal has
    // emptied the queue.
    server.AddScript(ServerScript()
                         .Expect(AuthenticateRequest::Key)
                         .Reply(LoginReply())
                         .Expect(ProcessGameplayActionsRequest::Key)
                         .Reply(BatchReply(ProcessGameplayActionsResponseResult::UnvalidAction, 0))
                         .Expect(SelectAccountAfterAuthenticationRequest::Key)
                         .Reply(AccountReply(true))
                         .HoldOpen());
    StartWith(server, Scene);

    ASSERT_TRUE(Pump([] { return DialogShows("dialog_popup_invalid_gameplay_action_title"); }));
    EXPECT_EQ(Dialog()._messageTextLocalize->TextProperties.Key, "dialog_popup_invalid_gameplay_action_message");
    EXPECT_TRUE(Dialog()._okButtonObject->activeSelf());
    EXPECT_EQ(DialogIcon(), Dialog()._zividuVidodIconSprite);
    EXPECT_TRUE(engine::Log::Contains(
        "ProcessGameplayActions returned with error which means some data on the client side are wrong"));
    // The store is wiped, but the wallet and level stay readable until the account arrives.
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
    EXPECT_FALSE(GameplayActionsManager::IsSendingToServer());
    EXPECT_EQ(GameplayConfigsManager::GameplayConfigsVersion(), packagedVersion);
    EXPECT_FALSE(PlayerPrefsManager::HasKey("Username"));
    // With the id gone this device no longer claims an account of its own until the server sends
    // one.
    EXPECT_FALSE(PlayerPrefsManager::HasKey("PlayerID"));
    EXPECT_EQ(PlayerPrefsManager::GetString("zarinpal_pending_purchases", ""), "paid");
    // Stored rather than kept in memory, so that a later login also knows what happened. With it
    // set, the client takes the server's account without asking, as the last AccountChoiceTest
    // case shows.
    EXPECT_EQ(PlayerPrefsManager::GetString("MustFetchDataFromServer", ""), "true");
    // These are the values PlayedBefore wrote, not the zeros around them in the refusing reply.
    const std::pair<const char*, int> wallet[] = {{"Coin", 100}, {"Gem", 10}, {"Level", 3}, {"XP", 40}};
    for (const auto& [key, value] : wallet) {
        EXPECT_EQ(PlayerPrefsManager::GetInt(key, -1), value) << key;
    }
    // Nothing more is sent until the player presses OK.
    Settle();
    // The login and the refused batch.
    EXPECT_EQ(server.Frames().size(), 2u);
    EXPECT_FALSE(AuthenticationManager::IsAuthenticated());

    Dialog().OnOKButtonClick();
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].id, 3);
    auto choice = Decode(frames[2]);
    ASSERT_TRUE(choice && choice->As<SelectAccountAfterAuthenticationRequest>());
    const auto& select = *choice->As<SelectAccountAfterAuthenticationRequest>();
    EXPECT_TRUE(select.IsOldAccountSelected);
    // The refused action went with the wipe before OK was pressed. In the account dialogs the
    // queue is wiped later, so there the same field is true.
    EXPECT_FALSE(select.HasOfflineData);
    ASSERT_TRUE(select.ClientData);
    // The wipe has put the packaged files back, and the server has to be told that version to send
    // the right changes for them.
    EXPECT_EQ(select.ClientData->GameplayConfigsVersion, packagedVersion);
    ExpectOlderAccountLoaded();
    ASSERT_TRUE(Pump([] { return engine::SceneManager::GetActiveScene()->name() == "MainMenu"; }));
    Settle();
    EXPECT_FALSE(Dialog().IsActive());
    EXPECT_TRUE(server.Failures().empty());
}

// The login races of a lost connection: whatever dialog is open when the connection
// goes, every connection carries exactly one login, first, and the player's account
// choice goes only after the login of the connection it travels on was answered.
size_t CountLogs(const std::string& text) {
    size_t count = 0;
    for (const auto& line : engine::Log::CapturedTexts()) {
        // A line counts once, however often it contains the text.
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Gives the message keys in the order of arrival, so that a single comparison covers the number,
// the kind and the order of a connection's frames.
std::vector<int32_t> KeysOf(const std::vector<testsupport::ReceivedFrame>& frames) {
    std::vector<int32_t> keys;
    for (const auto& f : frames) {
        keys.push_back(f.Key());
    }
    return keys;
}

TEST_F(LoginDialogsTest, AConnectionLostUnderTheRejectedBatchDialogLogsInAgainOnlyForItsOk) {
    PlayedBefore(3);
    NetworkSettings::Current().reconnectSpacingSeconds = 0.2f;
    ScriptedGameServer server;
    // The 50 ms between the refusal and the close let the client receive the refusal first, so the
    // connection is lost while the dialog is already open.
    server.AddScript(ServerScript()
                         .Expect(AuthenticateRequest::Key)
                         .Reply(LoginReply())
                         .Expect(ProcessGameplayActionsRequest::Key)
                         .Reply(BatchReply(ProcessGameplayActionsResponseResult::UnvalidAction, 0))
                         .Delay(std::chrono::milliseconds(50))
                         .Close());
    // This login is answered with a plain OK, yet the client still has to send the account choice
    // after it, because the refused batch left the order to fetch the server's account.
    server.AddScript(ServerScript()
                         .Expect(AuthenticateRequest::Key)
                         .Reply(LoginReply())
                         .Expect(SelectAccountAfterAuthenticationRequest::Key)
                         .Reply(AccountReply(true))
                         .HoldOpen());
    StartWith(server, Scene);

    ASSERT_TRUE(Pump([] { return DialogShows("dialog_popup_invalid_gameplay_action_title"); }));
    // A new connection stands although the player has not answered. From here on it is the dialog
    // that holds the login back, not the network.
    ASSERT_TRUE(Pump([&] { return server.ConnectionCount() == 2 && ServerManager::IsConnectedToServer(); }));
    // While the dialog waits for its OK the new connection carries nothing: a login now
    // would be answered as if nothing had been rejected.
    Settle();
    EXPECT_TRUE(server.FramesOf(1).empty());
    EXPECT_FALSE(AuthenticationManager::IsAuthenticated());

    // One press leads to two requests: the login this connection still lacks, and after its reply
    // the choice of the server's account.
    Dialog().OnOKButtonClick();
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    driver.Step(20);
    EXPECT_EQ(KeysOf(server.FramesOf(0)),
              (std::vector<int32_t>{AuthenticateRequest::Key, ProcessGameplayActionsRequest::Key}));
    // No batch appears here, since the wipe had emptied the queue before the first connection was
    // lost.
    auto second = server.FramesOf(1);
    ASSERT_EQ(KeysOf(second),
              (std::vector<int32_t>{AuthenticateRequest::Key, SelectAccountAfterAuthenticationRequest::Key}));
    EXPECT_EQ(second[0].id, 1);
    EXPECT_EQ(second[1].id, 2);
    auto choice = Decode(second[1]);
    ASSERT_TRUE(choice && choice->As<SelectAccountAfterAuthenticationRequest>());
    EXPECT_TRUE(choice->As<SelectAccountAfterAuthenticationRequest>()->IsOldAccountSelected);
    ExpectOlderAccountLoaded();
    EXPECT_TRUE(server.Failures().empty());
}

// Combines the two outcomes of the dialogs with the two moments of answering: on the new
// connection, or before there is one.
struct LostChoiceCase {
    const char* name;
    std::vector<bool> answers;  // Yes (true) or No, in the order the dialogs come
    bool answerWhileOffline;    // answered before the new connection stands
    bool olderAccountTaken;
};

void PrintTo(const LostChoiceCase& c, std::ostream* os) { *os << c.name; }

class LostChoiceTest : public LoginDialogsTest, public ::testing::WithParamInterface<LostChoiceCase> {};

TEST_P(LostChoiceTest, AChoiceMadeAfterTheConnectionWasLostWaitsForTheLoginOfTheNextOne) {
    const LostChoiceCase& c = GetParam();
    PlayedBefore(7);
    // A long spacing leaves time to answer while no connection stands.
    NetworkSettings::Current().reconnectSpacingSeconds = c.answerWhileOffline ? 5.0f : 0.2f;
    ScriptedGameServer server;
    // Asks for an account choice and then drops the connection while the dialog is open, so the
    // player's answer cannot travel on the connection that raised the question.
    server.AddScript(ServerScript()
                         .Expect(AuthenticateRequest::Key)
                         .Reply(AnotherAccountReply(12))
                         .Delay(std::chrono::milliseconds(50))
                         .Close());
    // The new connection starts over: its login is told about the other account once more, and the
    // choice may be sent only after that reply.
    ServerScript second;
    second.Expect(AuthenticateRequest::Key)
        .Reply(AnotherAccountReply(12))
        .Expect(SelectAccountAfterAuthenticationRequest::Key)
        .Reply(AccountReply(c.olderAccountTaken));
    if (!c.olderAccountTaken) {
        second.Expect(ProcessGameplayActionsRequest::Key).Reply(BatchReply(ProcessGameplayActionsResponseResult::OK, 500));
    }
    server.AddScript(second.HoldOpen());
    StartWith(server, Scene);

    ASSERT_TRUE(Pump([] { return DialogShows("dialog_popup_another_account_title"); }));
    // Without this wait an answer could still go out on the first connection, and the case would
    // test something else.
    ASSERT_TRUE(Pump([] { return engine::Log::Contains("SERVER ----------->>> Disconnected"); }));
    if (!c.answerWhileOffline) {
        ASSERT_TRUE(Pump([&] { return server.ConnectionCount() == 2 && ServerManager::IsConnectedToServer(); }));
        Settle();
        EXPECT_TRUE(server.FramesOf(1).empty());  // nothing while the player chooses
    }
    for (bool yes : c.answers) {
        // Each wait is 0.5 s, so two answers take 1 s. That is well within the 5 s spacing, and
        // the offline cases really are answered offline.
        Settle();
        yes ? Dialog().OnYesButtonClick() : Dialog().OnNoButtonClick();
    }
    if (c.answerWhileOffline) {
        // Confirms that no second connection was made while the answers were given.
        EXPECT_EQ(server.ConnectionCount(), 1);
    }
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    driver.Step(20);
    Settle();
    // The second login's answer found the other account again: the choice already made
    // goes, and no dialog asks a second time.
    EXPECT_FALSE(Dialog().IsActive());

    // The first connection carried the login and nothing else; the choice did not slip out on it.
    EXPECT_EQ(KeysOf(server.FramesOf(0)), (std::vector<int32_t>{AuthenticateRequest::Key}));
    auto frames = server.FramesOf(1);
    // The order matters as much as the content: login, choice, and then the batch if this device's
    // queue was kept.
    std::vector<int32_t> expected{AuthenticateRequest::Key, SelectAccountAfterAuthenticationRequest::Key};
    if (!c.olderAccountTaken) {
        expected.push_back(ProcessGameplayActionsRequest::Key);
    }
    ASSERT_EQ(KeysOf(frames), expected);
    EXPECT_EQ(frames[0].id, 1);
    EXPECT_EQ(frames[1].id, 2);
    auto choice = Decode(frames[1]);
    ASSERT_TRUE(choice && choice->As<SelectAccountAfterAuthenticationRequest>());
    const auto& select = *choice->As<SelectAccountAfterAuthenticationRequest>();
    EXPECT_EQ(select.IsOldAccountSelected, c.olderAccountTaken);
    ASSERT_TRUE(select.ClientData);
    EXPECT_EQ(select.ClientData->GameplayConfigsVersion,
              c.olderAccountTaken ? packagedVersion : std::string(ServerConfigsVersion));
    if (c.olderAccountTaken) {
        ExpectOlderAccountLoaded();
    } else {
        // The local name survives because nothing was wiped, and the coin comes from the batch
        // reply.
        EXPECT_EQ(PlayerPrefsManager::GetString("Username", ""), "ThisDevice");
        EXPECT_EQ(PlayerPrefsManager::GetInt("Coin", 0), 500);
        EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
    }
    EXPECT_TRUE(server.Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LostChoiceTest,
    ::testing::Values(LostChoiceCase{"YesOnTheNewConnection", {true}, false, true},
                      LostChoiceCase{"NoThenYesOnTheNewConnection", {false, true}, false, false},
                      LostChoiceCase{"YesWhileOffline", {true}, true, true},
                      LostChoiceCase{"NoThenYesWhileOffline", {false, true}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginDialogsTest, AConnectionReplacedDuringTheLocationLookupCarriesOneLogin) {
    // A build for this market looks up the player's country before it sends the login. That delay
    // between connecting and logging in is what the test needs.
    LoadingSceneManager::Market = Market::GooglePlayStore;
    HttpStub http;
    // Slow enough that the first connection is gone and the second stands before the
    // first lookup ends.
    http.Set("/geo", {200, R"({"status":"success","country":"Iran","countryCode":"IR"})",
                      std::chrono::milliseconds(600)});
    auto& settings = NetworkSettings::Current();
    settings.geolocationUrl = http.Url("/geo");
    // Far longer than the 600 ms the answer takes, so neither lookup ends by time-out.
    settings.geolocationTimeoutMs = 4000;
    settings.reconnectSpacingSeconds = 0.2f;
    ScriptedGameServer server;
    // Closes after 100 ms. With the spacing of 0.2 s the second connection comes at about 300 ms,
    // while the first lookup runs until about 600 ms. Both lookups then finish with the second
    // connection standing, and only one of them may lead to a login.
    server.AddScript(ServerScript().Delay(std::chrono::milliseconds(100)).Close());
    server.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).HoldOpen());
    StartWith(server, Scene);

    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    // Both lookups have ended (the first connection's and the second's).
    ASSERT_TRUE(Pump([] { return CountLogs("Player is in Iran") == 2; }));
    driver.Step(20);
    EXPECT_EQ(http.Requests().size(), 2u);
    // The first connection was gone before its lookup ended, so it never carried a login.
    EXPECT_TRUE(server.FramesOf(0).empty());
    auto frames = server.FramesOf(1);
    ASSERT_EQ(KeysOf(frames), (std::vector<int32_t>{AuthenticateRequest::Key}));
    EXPECT_EQ(frames[0].id, 1);
    EXPECT_TRUE(server.Failures().empty());
}

// One answer of the location service together with the device's time zone, and the country and log
// line that must come out of the two.
struct LocationCase {
    const char* name;
    HttpStub::Response geo;
    // Offset of the device clock from UTC. At 3 h 30 min the country is taken to be Iran even when
    // the service names another one.
    std::chrono::seconds zoneOffset;
    std::string country;
    // Part of the expected line. For failures it ends before the details, which are therefore not
    // compared.
    std::string log;
};

void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class LocationTest : public LoginDialogsTest, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(LocationTest, AGooglePlayBuildLooksTheCountryUpAndLogsInWhateverTheAnswer) {
    const LocationCase& c = GetParam();
    LoadingSceneManager::Market = Market::GooglePlayStore;
    // Set before the scene is loaded, so the zone is in place when the location is worked out.
    engine::Clock::SetTimeZone({"Zone", "Zone", "(Zone)", c.zoneOffset});
    HttpStub http;
    http.Set("/geo", c.geo);
    auto& settings = NetworkSettings::Current();
    settings.geolocationUrl = http.Url("/geo");
    // Short enough that the case with an answer after 2000 ms runs into the time-out, and long
    // enough for the answers the stub gives at once.
    settings.geolocationTimeoutMs = 300;
    ScriptedGameServer server;
    server.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).HoldOpen());
    StartWith(server, Scene);

    // The login is reached in every case: a failed lookup delays it but does not prevent it.
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    EXPECT_TRUE(engine::Log::Contains("Getting Geo Data..."));
    EXPECT_TRUE(engine::Log::Contains(c.log)) << c.log;
    EXPECT_EQ(LocationChecker::Country, c.country);
    // The set-up chose English, and the login switches to Farsi even when the country is Germany.
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Farsi");
    auto requests = http.Requests();
    // A failed lookup is not repeated before the login goes out.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/geo");
    auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 1u);
    auto login = Decode(frames[0]);
    ASSERT_TRUE(login && login->As<AuthenticateRequest>());
    ASSERT_TRUE(login->As<AuthenticateRequest>()->ClientData);
    // The country in the login is the one the lookup settled on, so the server sees the fallback
    // too and not an empty field.
    EXPECT_EQ(login->As<AuthenticateRequest>()->ClientData->Country, c.country);
    EXPECT_EQ(login->As<AuthenticateRequest>()->ClientData->Market, Market::GooglePlayStore);
}

// Both are successful answers. The German one is used with two different clocks and leads to a
// different country on each.
const char* const IranAnswer = R"({"status":"success","country":"Iran","countryCode":"IR"})";
const char* const GermanAnswer = R"({"status":"success","country":"Germany","countryCode":"DE"})";

// The offset 3 * 3600 + 1800 is 12600 s, or 3 h 30 min. Germany is kept only with a successful
// answer and a clock at offset 0. A refused lookup, an unreadable body, a server error and a
// time-out each fall back to Iran and differ just in what they log.
INSTANTIATE_TEST_SUITE_P(
    Answers, LocationTest,
    ::testing::Values(
        LocationCase{"Iran", {200, IranAnswer, {}}, std::chrono::seconds{0}, "Iran", "Player is in Iran"},
        LocationCase{"AnotherCountry", {200, GermanAnswer, {}}, std::chrono::seconds{0}, "Germany",
                     "Player is in Germany"},
        LocationCase{"AnotherCountryOnAnIranianClock", {200, GermanAnswer, {}}, std::chrono::seconds{3 * 3600 + 1800},
                     "Iran", "Player is in Iran"},
        LocationCase{"AnUnsuccessfulAnswer", {200, R"({"status":"fail"})", {}}, std::chrono::seconds{0}, "Iran",
                     R"(Unsuccessful geo data request: {"status":"fail"})"},
        LocationCase{"ABodyThatIsNotJson", {200, "not json", {}}, std::chrono::seconds{0}, "Iran",
                     "Could not get geo data: "},
        LocationCase{"AServerError", {500, "", {}}, std::chrono::seconds{0}, "Iran", "Failed Getting Geo Data: "},
        LocationCase{"NoAnswerInTime", {200, GermanAnswer, std::chrono::milliseconds(2000)}, std::chrono::seconds{0},
                     "Iran", "Failed Getting Geo Data: "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
