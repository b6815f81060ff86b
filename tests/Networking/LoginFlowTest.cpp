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
#include "Models/PingRequest.h"
#include "Models/PingResponse.h"
#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Models/ReconnectRequest.h"
#include "Models/ReconnectResponse.h"
#include "Models/RefillFood.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/InternetConnectionManager.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerManager.h"
#include "Networking/ServerTimeManager.h"
#include "platform/ScriptedPinger.h"
#include "scenes/NetworkObjects.h"
#include "shell/LoadingSceneManager.h"
#include "state/GameplayActionsManager.h"
#include "state/PlayerPrefsManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/HttpStub.h"
#include "tests/support/game/NetworkPump.h"
#include "tests/support/game/ScriptedGameServer.h"

namespace {

using namespace Pelmora::Models;
using testsupport::HttpStub;
using testsupport::ScriptedGameServer;
using testsupport::ServerScript;
using Bytes = std::vector<uint8_t>;
using State = ServerManager::ServerConnectionState;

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
        NetworkSettings::Reset();
        ServerManager::ResetStatics();
        AuthenticationManager::ResetStatics();
        ServerConnection::ClearUnfinishedRequests();
        InternetConnectionManager::HasInternetConnection = false;
        GameplayActionsManager::Reset();
        GameplayActionsManager::Initialize();
        LoadingSceneManager::Market = Market::CafeBazaar;
        ServerTimeManager::TimeDifferenceBetweenServerClient = {};
        pinger = std::make_shared<platform::ScriptedPinger>();
        pinger->Script("127.0.0.1", {0.0f, 1});
        platform::Pinger::Set(pinger);
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        auto& s = NetworkSettings::Current();
        s.testServerDelaySeconds = 0;
        s.pingTimeoutSeconds = 1;
        s.pingIntervalSeconds = 1;
        s.reconnectSpacingSeconds = 0.5f;
        s.replyDeadlineSeconds = 30;
        engine::SceneManager::RegisterScene("NetworkTest", [](engine::Scene& scene) { AddNetworkObjects(scene); });
    }
    void TearDown() override {
        engine::Runtime::ResetAll();
        ServerManager::ResetStatics();
        GameplayActionsManager::Reset();
        platform::Pinger::Reset();
        NetworkSettings::Reset();
        EngineTest::TearDown();
    }
    void StartWith(ScriptedGameServer& server) {
        auto& s = NetworkSettings::Current();
        s.testServerHost = server.Host();
        s.testServerPort = server.Port();
        engine::SceneManager::LoadSceneNow("NetworkTest");
    }
    bool Pump(const std::function<bool()>& condition) { return testsupport::PumpUntil(driver, condition); }
    void Queue(Stage stage) {
        auto action = std::make_unique<RefillFood>();
        action->Stage = stage;
        GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
    }

    std::shared_ptr<platform::ScriptedPinger> pinger;
};

TEST_F(LoginFlowTest, AFirstLoginWithAnEmptyQueueAuthenticatesAtOnce) {
    ScriptedGameServer server;
    server.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).HoldOpen());
    StartWith(server);
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    EXPECT_EQ(ServerManager::State(), State::Connected);
    auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 1);
    auto request = Decode(frames[0]);
    ASSERT_TRUE(request && request->As<AuthenticateRequest>());
    const auto& login = *request->As<AuthenticateRequest>();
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
    server.AddScript(ServerScript()
                         .Expect(AuthenticateRequest::Key)
                         .Reply(LoginReply())
                         .Expect(ProcessGameplayActionsRequest::Key)
                         .Delay(std::chrono::milliseconds(300))
                         .Reply(BatchReply(ProcessGameplayActionsResponseResult::OK, 500))
                         .HoldOpen());
    StartWith(server);
    ASSERT_TRUE(Pump([&] { return server.Frames().size() >= 2; }));
    EXPECT_FALSE(AuthenticationManager::IsAuthenticated());
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(Decode(frames[0])->As<AuthenticateRequest>()->HasOfflineData);
    auto batch = Decode(frames[1]);
    ASSERT_TRUE(batch->As<ProcessGameplayActionsRequest>());
    EXPECT_EQ(batch->As<ProcessGameplayActionsRequest>()->Actions->size(), 2u);
    EXPECT_EQ(frames[1].id, 2);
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
    ASSERT_TRUE(Pump([&] { return server.ConnectionCount() == 2 && ServerManager::IsConnectedToServer(); }));
    driver.Step(10);
    EXPECT_FALSE(AuthenticationManager::IsAuthenticated());
    EXPECT_EQ(server.Frames().size(), 1u);
    EXPECT_EQ(DialogPopup::UpdateButtonURL, "https://example.invalid/update");
}

TEST_F(LoginFlowTest, ALoginReplyLackingARecordIsNotUsedAndTheLoginIsSentAgainOnTheNextConnection) {
    AuthenticateResponse broken;
    broken.ServerCurrentDateTimeString = "2026,1,1,0,0,0";
    broken.GeneralConfigs = GeneralConfigs{};  // OK without PlayerData
    AuthenticateResponse badTime;
    badTime.ServerCurrentDateTimeString = "2026,13,1,0,0,0";
    ScriptedGameServer server;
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
    server.AddScript(ServerScript()
                         .Expect(AuthenticateRequest::Key)
                         .Reply(LoginReply())
                         .Expect(ProcessGameplayActionsRequest::Key)
                         .Close());
    server.AddScript(ServerScript()
                         .Expect(ReconnectRequest::Key)
                         .Reply(Encode(ReconnectResponse{}))
                         .Expect(ProcessGameplayActionsRequest::Key)
                         .Reply(BatchReply(ProcessGameplayActionsResponseResult::OK, 7))
                         .HoldOpen());
    StartWith(server);
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    Queue(Stage::Pizza);
    ASSERT_TRUE(server.WaitForFrames(2));
    ASSERT_TRUE(Pump([] { return engine::Log::Contains("SERVER ----------->>> Disconnected"); }));
    EXPECT_EQ(ServerManager::State(), State::WaitingForInternet);
    Queue(Stage::Kababi);  // offline: stored, not sent
    ASSERT_TRUE(Pump([] { return ServerManager::IsConnectedToServer(); }));
    auto second = server.FramesOf(1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].id, 1);
    EXPECT_TRUE(Decode(second[0])->As<ReconnectRequest>());
    EXPECT_EQ(Decode(second[1])->As<ProcessGameplayActionsRequest>()->Actions->size(), 2u);
    EXPECT_FALSE(GameplayActionsManager::HasAnyGameplayActions());
    EXPECT_EQ(PlayerPrefsManager::GetInt("Coin", 0), 7);
    driver.Step(20);
    EXPECT_EQ(server.Frames().size(), 4u);  // nothing sent twice after the reply
}

TEST_F(LoginFlowTest, AReconnectWithoutReplyInTimeIsGivenUpAndMadeAgain) {
    NetworkSettings::Current().replyDeadlineSeconds = 1;
    ScriptedGameServer server;
    server.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).Delay(std::chrono::milliseconds(5)).Close());
    server.AddScript(ServerScript().Expect(ReconnectRequest::Key).HoldOpen());
    server.AddScript(ServerScript().Expect(ReconnectRequest::Key).Reply(Encode(ReconnectResponse{})).HoldOpen());
    StartWith(server);
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    ASSERT_TRUE(Pump([&] { return server.ConnectionCount() == 3 && ServerManager::IsConnectedToServer(); }));
    EXPECT_EQ(server.Frames().size(), 3u);
}

TEST_F(LoginFlowTest, TheSilentReconnectAttemptsAreSpacedOut) {
    NetworkSettings::Current().reconnectSpacingSeconds = 2;
    ScriptedGameServer server;
    server.SetDefaultScript(ServerScript().Close());
    StartWith(server);
    ASSERT_TRUE(Pump([&] { return server.ConnectionCount() >= 1; }));
    ASSERT_TRUE(Pump([&] { return server.ConnectionCount() >= 2; }));
    for (int i = 0; i < 330; ++i) {  // 5.5 s of frames
        driver.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The attempts after the first are at least 2 s apart.
    EXPECT_LE(server.ConnectionCount(), 5);
}

class DiscoveryTest : public LoginFlowTest {};

TEST_F(DiscoveryTest, TheSecondProbeAnsweringFirstWinsAndIsRemembered) {
    ScriptedGameServer silent;  // accepts and never answers the ping
    silent.SetDefaultScript(ServerScript().HoldOpen());
    ScriptedGameServer game;
    game.AddScript(ServerScript().Expect(PingRequest::Key).Reply(Encode(PingResponse{})).HoldOpen());
    game.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).HoldOpen());
    HttpStub http;
    http.Set("/l0", {500, "", {}});
    http.Set("/l1", {200, "{\"IP\":[\"" + silent.Address() + "\",\"" + game.Address() + "\",\"1.2.3.4:99999\"],\"Timeout\":1}", {}});
    auto& s = NetworkSettings::Current();
    s.addressListLinks = {http.Url("/l0"), http.Url("/l1")};
    s.pingHosts = {"127.0.0.1"};
    engine::SceneManager::LoadSceneNow("NetworkTest");
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    EXPECT_EQ(PlayerPrefsManager::GetString("ServerIP", ""), "127.0.0.1");
    EXPECT_EQ(PlayerPrefsManager::GetInt("ServerPort", 0), game.Port());
    EXPECT_EQ(game.ConnectionCount(), 2);  // the probe, then the main connection
    EXPECT_TRUE(silent.WaitForClientClose(1));  // the losing probe was closed
    auto requests = http.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query, "version=" + engine::Application::version() +
                                     "&market=CafeBazaar&deviceId=test-device-0001&lang=" +
                                     LocalizationManager::CurrentLanguage());
    EXPECT_TRUE(engine::Log::Contains("This link did not work. Let's try the next one"));
    EXPECT_TRUE(engine::Log::Contains("ServerIPConnection Not a valid address (IPv4:port): 1.2.3.4:99999"));
}

TEST_F(DiscoveryTest, MaintenanceKeepsTheClientOffline) {
    ScriptedGameServer game;
    HttpStub http;
    http.Set("/l0", {200, "{\"IP\":[\"" + game.Address() + "\"],\"Timeout\":1,\"IsUnderMaintenance\":true}", {}});
    NetworkSettings::Current().addressListLinks = {http.Url("/l0")};
    NetworkSettings::Current().pingHosts = {"127.0.0.1"};
    engine::SceneManager::LoadSceneNow("NetworkTest");
    ASSERT_TRUE(Pump([&] { return http.Requests().size() == 1; }));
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
    http.Set("/l0", {200, "{\"IP\":[\"" + game.Address() + "\"],\"Timeout\":0}", {}});
    NetworkSettings::Current().addressListLinks = {http.Url("/l0")};
    NetworkSettings::Current().pingHosts = {"127.0.0.1"};
    engine::SceneManager::LoadSceneNow("NetworkTest");
    ASSERT_TRUE(Pump([] { return engine::Log::Contains("None of the IPs of this link worked."); }));
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
}

TEST_F(DiscoveryTest, WhenNoLinkAnswersTheRememberedAddressIsProbed) {
    ScriptedGameServer game;
    game.AddScript(ServerScript().Expect(PingRequest::Key).Reply(Encode(PingResponse{})).HoldOpen());
    game.AddScript(ServerScript().Expect(AuthenticateRequest::Key).Reply(LoginReply()).HoldOpen());
    PlayerPrefsManager::SetString("ServerIP", "127.0.0.1");
    PlayerPrefsManager::SetInt("ServerPort", game.Port());
    HttpStub http;
    http.Set("/l0", {200, "not json", {}});
    http.Set("/l1", {200, "{\"IP\":[]}", {}});
    NetworkSettings::Current().addressListLinks = {http.Url("/l0"), http.Url("/l1"), http.Url("/missing")};
    NetworkSettings::Current().pingHosts = {"127.0.0.1"};
    engine::SceneManager::LoadSceneNow("NetworkTest");
    ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
    EXPECT_TRUE(engine::Log::Contains("Trying to connect to default IP and Port"));
    EXPECT_EQ(http.Requests().size(), 3u);
}

} // namespace
