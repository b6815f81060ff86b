// The start-up's wait for the login, against the scripted game server: its bound counts
// only while no dialog or popup is open.
#include <gtest/gtest.h>

#include "Models/AuthenticateRequest.h"
#include "Models/AuthenticateResponse.h"
#include "Models/SelectAccountAfterAuthenticationRequest.h"
#include "Models/SelectAccountAfterAuthenticationResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/InternetConnectionManager.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerConnection.h"
#include "Networking/ServerManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "platform/ScriptedPinger.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneRegistry.h"
#include "shell/DialogPopup.h"
#include "shell/LoadingSceneManager.h"
#include "state/GameplayActionsManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/NetworkPump.h"
#include "tests/support/game/ScriptedGameServer.h"

namespace {

using namespace Pelmora::Models;
using testsupport::ScriptedGameServer;
using testsupport::ServerScript;

// The tests tell how the wait ended by searching the log for these two texts. They have to stay
// word for word what the start-up logs, because the checks that a text is absent would also pass
// after a change of wording.
constexpr const char* LogLoginCompleted =
    "Authentication process is completed so we proceed to the next scene";
constexpr const char* LogLoginTimedOut =
    "Authentication process did not complete in time so we proceed to the next scene";

// Plays the Loading scene against a server on the loopback network. Frames are fixed at 0.05 s, so
// the waits are measured in engine time: one second is 20 steps.
class StartupLoginWaitTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver.SetFixedDelta(0.05f);
        pinger = testsupport::UseLoopbackNetwork();
        engine::SystemInfo::SetSystemMemorySize(8000);
        engine::SystemInfo::SetProcessorCount(8);
        NetworkSettings::Current().replyDeadlineSeconds = 60; // the login's own deadline stays out of the way
        RegisterAllScenes();
        LoadingSceneOptions::market = Market::CafeBazaar;
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    // The address goes into the settings before the scene loads, because the connection attempt
    // begins with the scene. The tests add the server's script before calling this, so the first
    // request already finds its answer.
    void Start(ScriptedGameServer& server) {
        NetworkSettings::Current().testServerHost = server.Host();
        NetworkSettings::Current().testServerPort = server.Port();
        engine::SceneManager::LoadSceneNow("Loading");
    }
    bool Pump(const std::function<bool()>& condition) {
        return testsupport::PumpUntil(driver, condition, {}, std::chrono::seconds(20), 2000);
    }
    // Asks for the active scene rather than a loaded one, and counts the moment without an active
    // scene as not there yet.
    static bool InMainMenu() {
        auto* active = engine::SceneManager::GetActiveScene();
        return active && active->name() == "MainMenu";
    }

    // Holding a share here keeps the pinger alive for as long as the fixture.
    std::shared_ptr<platform::ScriptedPinger> pinger;
};

// The login answer that leads to the account dialog instead of completing the login.
std::vector<uint8_t> AnotherAccountReply() {
    AuthenticateResponse r;
    r.Result = AuthenticateResponseResult::FoundAnotherAccountWithThisDeviceID;
    r.ServerCurrentDateTimeString = "2026,1,1,0,0,0";
    r.GeneralConfigs = GeneralConfigs{};
    r.RepetitiveAccountLevel = 12;
    return r.Serialize();
}

// The answer to the player's choice in the dialog. Its level 12 agrees with the level announced in
// AnotherAccountReply.
std::vector<uint8_t> OlderAccountReply() {
    SelectAccountAfterAuthenticationResponse r;
    PlayerData data;
    data.PlayerID = 77;
    r.PlayerData = data;
    r.Coin = 900;
    r.Gem = 45;
    r.Level = 12;
    r.XP = 300;
    return r.Serialize();
}

TEST_F(StartupLoginWaitTest, ALoginThatNeverCompletesHoldsTheStartUpOnlyForTheBound) {
    ScriptedGameServer server;
    // The request is taken but not answered, and the connection stays open. The start-up therefore
    // sees a connected player and enters the login wait instead of the branch for a missing
    // server.
    server.AddScript(ServerScript().Expect(AuthenticateRequest::Key).HoldOpen());
    Start(server);
    ASSERT_TRUE(Pump(InMainMenu));
    EXPECT_TRUE(engine::Log::Contains(LogLoginTimedOut));
    // The 5 s for the connection, then the bound.
    EXPECT_GE(engine::Time::unscaledTime(), 5.0 + LoadingSceneManager::LoginWaitBoundSeconds);
    EXPECT_FALSE(AuthenticationManager::IsAuthenticated());
}

TEST_F(StartupLoginWaitTest, APlayerReadingTheAccountDialogIsNotMovedOnAndTheMenuWaitsForTheLogin) {
    ScriptedGameServer server;
    // The second half of the script is reached once the dialog is answered. The 100 ms delay
    // leaves a gap between the choice and the account, in which a start-up that did not wait would
    // load the menu too early.
    server.AddScript(ServerScript()
                         .Expect(AuthenticateRequest::Key)
                         .Reply(AnotherAccountReply())
                         .Expect(SelectAccountAfterAuthenticationRequest::Key)
                         .Delay(std::chrono::milliseconds(100))
                         .Reply(OlderAccountReply())
                         .HoldOpen());
    Start(server);
    // The instance is tested first because the pump may ask before the dialog exists. The title
    // key makes sure it is the account dialog that is open.
    ASSERT_TRUE(Pump([] {
        return DialogPopup::Instance && DialogPopup::Instance->IsActive() &&
               DialogPopup::Instance->_titleTextLocalize->TextProperties.Key ==
                   "dialog_popup_another_account_title";
    }));
    // The player reads the dialog for longer than the bound.
    const double opened = engine::Time::unscaledTime();
    // Runs 5 s, or 100 frames, past the bound with the dialog open. If that time counted, the
    // time-out line would be in the log by the end.
    while (engine::Time::unscaledTime() - opened < LoadingSceneManager::LoginWaitBoundSeconds + 5) {
        driver.Step();
    }
    EXPECT_FALSE(engine::Log::Contains(LogLoginTimedOut));
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("Loading"));

    DialogPopup::Instance->OnYesButtonClick(); // takes the older account
    bool authenticatedWhenTheMenuCame = false;
    // The login state is sampled from inside the pump while the menu is the active scene, so the
    // flag speaks of the menu's arrival and not of some later moment.
    ASSERT_TRUE(testsupport::PumpUntil(
        driver, InMainMenu,
        [&] {
            if (InMainMenu() && !authenticatedWhenTheMenuCame) {
                authenticatedWhenTheMenuCame = AuthenticationManager::IsAuthenticated();
            }
        },
        std::chrono::seconds(20), 2000));
    EXPECT_TRUE(authenticatedWhenTheMenuCame) << "the menu loaded before the chosen account was";
    EXPECT_TRUE(engine::Log::Contains(LogLoginCompleted));
    EXPECT_FALSE(engine::Log::Contains(LogLoginTimedOut));
    // One frame for the login and one for the account choice: the wait caused no repeated request.
    EXPECT_EQ(server.Frames().size(), 2u);
}

} // namespace
