/*
 * Loads the main menu together with the network objects against a scripted server on the loopback
 * network, and counts the menu data requests that reach it. Answer builds the reply for each
 * request key, and MenuRequests reads the received frames back into one flag per request. The
 * server's host and port must be in the network settings before the scene is loaded, because the
 * login starts from there.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Models/AuthenticateResponse.h"
#include "tests/support/game/LoginReplies.h"
#include "Models/GetPlayerMainMenuDataRequest.h"
#include "Models/GetPlayerMainMenuDataResponse.h"
#include "Models/PingResponse.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/InternetConnectionManager.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerConnection.h"
#include "Networking/ServerManager.h"
#include "Networking/ServerTimeManager.h"
#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "menu/MainMenuManager.h"
#include "platform/ScriptedPinger.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NetworkObjects.h"
#include "scenes/ShellObjects.h"
#include "state/GameplayActionsManager.h"
#include "tests/menu/MenuTest.h"
#include "tests/support/game/NetworkPump.h"
#include "tests/support/game/ScriptedGameServer.h"

namespace M = Pelmora::Models;
using testsupport::ScriptedGameServer;
using testsupport::ServerScript;

namespace {

class MainMenuDataTest : public MenuTest {
protected:
    void SetUp() override {
        // The base set-up goes first because it renews the game's statics; the loopback network
        // and the extra scene are then put on top of that fresh state.
        MenuTest::SetUp();
        pinger = testsupport::UseLoopbackNetwork();
        engine::SceneManager::RegisterScene("MenuWithNetwork", [](engine::Scene& scene) {
            AddShellObjects(scene);
            AddNetworkObjects(scene);
            BuildMainMenuScene(scene);
        });
    }
    void TearDown() override {
        MenuTest::TearDown();
    }
    // Chooses the reply by the request's numeric key; a key without a case gets an empty payload.
    static std::vector<uint8_t> Answer(const testsupport::ReceivedFrame& request) {
        switch (request.Key()) {
        case 0: return testsupport::LoginReply("2026,1,1,0,0,0");
        case 10: return M::PingResponse{}.Serialize();
        case 12: return M::SetFirebaseTokenResponse{}.Serialize();
        case 16: {
            M::GetPlayerMainMenuDataResponse r;
            r.ShopBundles.emplace();
            // This name and the purchase flag below are values the test looks for in
            // MainMenuManager, which shows that the reply was taken over.
            r.ShopBundleSKUToBeShownInPopup = "pack_1";
            r.UseZarinPalPurchaseMethod = true;
            return r.Serialize();
        }
        default: return {};
        }
    }
    // Keeps the order of arrival, so the size gives the number of requests and each value tells
    // whether that request called itself the first of the session. A frame that does not
    // deserialize to the request type adds nothing.
    std::vector<bool> MenuRequests(const ScriptedGameServer& server) const {
        std::vector<bool> flags;
        for (const auto& frame : server.Frames()) {
            if (frame.Key() != M::GetPlayerMainMenuDataRequest::Key) continue;
            auto message = M::Message::Deserialize(frame.payload);
            auto* request = message ? message->As<M::GetPlayerMainMenuDataRequest>() : nullptr;
            if (request) flags.push_back(request->IsFirstTimeSendingThisRequestInTheCurrentSession);
        }
        return flags;
    }

    std::shared_ptr<platform::ScriptedPinger> pinger;
};

TEST_F(MainMenuDataTest, EachMenuLoadAsksOnceAndOnlyTheFirstOfTheSessionSaysSo) {
    StartPlayer(0, 0);
    ScriptedGameServer server;
    server.SetDefaultScript(ServerScript().RespondToAll(Answer));
    NetworkSettings::Current().testServerHost = server.Host();
    NetworkSettings::Current().testServerPort = server.Port();
    engine::SceneManager::LoadSceneNow("MenuWithNetwork");
    // Offline until the login: nothing asked yet.
    EXPECT_TRUE(MenuRequests(server).empty());
    ASSERT_TRUE(testsupport::PumpUntil(driver, [] { return MainMenuManager::IsSentGetPlayerMainMenuDataRequestBefore(); }));
    EXPECT_EQ(MenuRequests(server), std::vector<bool>{true});
    // Stops here when no data has arrived, since the next line dereferences it.
    ASSERT_TRUE(MainMenuManager::MainMenuData);
    EXPECT_EQ(MainMenuManager::MainMenuData->ShopBundleSKUToBeShownInPopup, "pack_1");
    EXPECT_TRUE(MainMenuManager::UseZarinPalPurchaseMethod);

    // The menu again (after a level): one more request, no longer the first.
    engine::SceneManager::LoadSceneNow("MainMenu");
    ASSERT_TRUE(testsupport::PumpUntil(driver, [&] { return MenuRequests(server).size() == 2; }));
    // The wait above ends at the second request. These extra steps give a surplus third one time
    // to show up, so the comparison proves that there are exactly two.
    driver.Step(30);
    EXPECT_EQ(MenuRequests(server), (std::vector<bool>{true, false}));
    EXPECT_TRUE(server.Failures().empty());
}

} // namespace
