/*
 * Runs the menu against a scripted server and offers the helpers the reward tests share.
 * LoadMenuWithServer starts the server and points the network settings at it before loading the
 * scene; Answer then replies to each request from the shared World. The tests change World under
 * the same lock while answers may be in progress. Pump and Settle advance frames so that answers
 * can travel back, and the popup helpers read what the player would see.
 */
#include <chrono>
#include <thread>

#include "Models/AuthenticateRequest.h"
#include "Models/AuthenticateResponse.h"
#include "Models/ChangeAvatarRequest.h"
#include "Models/GetFollowSocialMediaRewardRequest.h"
#include "Models/GetLeaderboardsRequest.h"
#include "Models/GetPlayerMainMenuDataRequest.h"
#include "Models/PingRequest.h"
#include "Models/ProcessGameplayActionsRequest.h"
#include "Models/SetFirebaseTokenRequest.h"
#include "Models/ChangeAvatarResponse.h"
#include "Models/ChangeUsernameRequest.h"
#include "Models/ChangeUsernameResponse.h"
#include "Models/GetFollowSocialMediaRewardResponse.h"
#include "Models/GetLeaderboardsResponse.h"
#include "Models/GetPlayerMainMenuDataResponse.h"
#include "Models/GetRewardCodeRewardRequest.h"
#include "Models/PingResponse.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/NetworkSettings.h"
#include "engine/SceneManager.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NetworkObjects.h"
#include "scenes/ShellObjects.h"
#include "shell/DialogPopup.h"
#include "shell/RewardPopup.h"
#include "tests/menu/RewardsTest.h"
#include "tests/support/game/NetworkPump.h"

namespace M = Pelmora::Models;

void RewardsTest::SetUp() {
    MenuTest::SetUp();
    _pinger = testsupport::UseLoopbackNetwork();
    // The normal menu together with the shell and network objects, so one scene load brings up
    // everything a login needs.
    engine::SceneManager::RegisterScene("MenuWithNetwork", [](engine::Scene& scene) {
        AddShellObjects(scene);
        AddNetworkObjects(scene);
        BuildMainMenuScene(scene);
    });
    // Only these two fields are set, so whatever ChangeWorld stored earlier survives when SetUp is
    // run again on the same fixture object.
    _world.player.PlayerID = PlayerID;
    _world.player.WonDailyRewardIndex = -1;
}

void RewardsTest::TearDown() {
    // Frees a login answer that may still be waiting, so that shutting down does not have to sit
    // out its time limit. The server goes last, after the menu that talks to it.
    _loginHeld = false;
    MenuTest::TearDown();
    _server.reset();
}

// Builds the reply to one request; an empty result means that nothing is sent back. The lock is
// taken in each case that reads World and held until the reply is serialized.
std::vector<uint8_t> RewardsTest::Answer(const testsupport::ReceivedFrame& request) {
    switch (request.Key()) {
    case M::AuthenticateRequest::Key: {
        // The wait comes before the lock is taken, so a test can still call ChangeWorld while the
        // login is held, and the reply carries the player as it is after the release. After 5
        // seconds it goes on anyway, so a forgotten release cannot hang the run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (_loginHeld && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        M::AuthenticateResponse r;
        r.ServerCurrentDateTimeString = "2026,1,1,0,0,0";
        r.GeneralConfigs = M::GeneralConfigs{};
        std::lock_guard guard(_lock);
        r.PlayerData = _world.player;
        return r.Serialize();
    }
    case M::PingRequest::Key: return M::PingResponse{}.Serialize();
    case M::SetFirebaseTokenRequest::Key: return M::SetFirebaseTokenResponse{}.Serialize();
    case M::GetPlayerMainMenuDataRequest::Key: {
        M::GetPlayerMainMenuDataResponse r;
        r.ShopBundles.emplace();
        std::lock_guard guard(_lock);
        r.DailyLeaderboardReward = _world.menuLeaderboardReward;
        return r.Serialize();
    }
    case M::ProcessGameplayActionsRequest::Key: return M::ProcessGameplayActionsResponse{}.Serialize();
    case M::GetLeaderboardsRequest::Key: {
        M::GetLeaderboardsResponse r;
        std::lock_guard guard(_lock);
        r.DailyLeaderboard = _world.leaderboard;
        return r.Serialize();
    }
    case M::ChangeUsernameRequest::Key: {
        M::ChangeUsernameResponse r;
        std::lock_guard guard(_lock);
        r.Result = _world.usernameResult;
        return r.Serialize();
    }
    case M::ChangeAvatarRequest::Key: return M::ChangeAvatarResponse{}.Serialize();
    case M::GetRewardCodeRewardRequest::Key: {
        // A request that cannot be decoded, has no code or names an unknown one keeps the
        // NotExists answer set below. A known code such as GIFT replaces the whole reply with the
        // one stored in World.
        auto message = M::Message::Deserialize(request.payload);
        auto* asked = message ? message->As<M::GetRewardCodeRewardRequest>() : nullptr;
        M::GetRewardCodeRewardResponse r;
        r.Result = M::GetRewardCodeRewardResponseResult::NotExists;
        std::lock_guard guard(_lock);
        if (asked && asked->RewardCode) {
            if (auto found = _world.codes.find(*asked->RewardCode); found != _world.codes.end()) {
                r = found->second;
            }
        }
        return r.Serialize();
    }
    case M::GetFollowSocialMediaRewardRequest::Key: {
        std::lock_guard guard(_lock);
        return _world.answerSocial ? M::GetFollowSocialMediaRewardResponse{}.Serialize() : std::vector<uint8_t>{};
    }
    default: return {};
    }
}

void RewardsTest::LoadMenuWithServer(bool waitForLogin) {
    // Later calls in the same test keep the running server and its list of received requests, and
    // only load the scene again.
    if (!_server) {
        _server = std::make_unique<testsupport::ScriptedGameServer>();
        _server->SetDefaultScript(
            testsupport::ServerScript().RespondToAll([this](const testsupport::ReceivedFrame& f) { return Answer(f); }));
        // Host and port must be set before the scene is loaded, since its network objects connect
        // with these settings.
        NetworkSettings::Current().testServerHost = _server->Host();
        NetworkSettings::Current().testServerPort = _server->Port();
    }
    engine::SceneManager::LoadSceneNow("MenuWithNetwork");
    driver.Step();
    if (waitForLogin) {
        // On failure this leaves only the helper; the test itself goes on with a failure recorded.
        ASSERT_TRUE(Pump([] { return AuthenticationManager::IsAuthenticated(); }));
        driver.Step(3);
    }
}

bool RewardsTest::Pump(const std::function<bool()>& condition) { return testsupport::PumpUntil(driver, condition); }

void RewardsTest::Settle(int frames) {
    for (int i = 0; i < frames; ++i) {
        driver.Step();
        // Answers arrive in real time, while frames can be stepped much faster. The short sleep
        // gives the server a chance to reply between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string RewardsTest::DialogMessageKey() {
    auto* dialog = DialogPopup::Instance.get();
    // A dialog that is still playing its closing counts as closed, so a test does not read the
    // message of the one before.
    if (!dialog || !dialog->IsActive() || dialog->_popup->IsClosing() || !dialog->_messageTextLocalize) return "";
    return dialog->_messageTextLocalize->TextProperties.Key;
}

void RewardsTest::CloseDialog() {
    // Closes it the way the back button does and does nothing when there is no dialog. Callers
    // step some frames afterwards to let it finish.
    if (DialogPopup::Instance) DialogPopup::Instance->OnBackButtonClick();
}

std::string RewardsTest::RewardTitleKey() {
    auto* popup = RewardPopup::Instance.get();
    if (!popup || !popup->_popup || !popup->_popup->IsActive() || popup->_popup->IsClosing()) return "";
    return popup->_titleTextLocalize->TextProperties.Key;
}

void RewardsTest::ClaimReward() {
    ASSERT_TRUE(RewardPopup::Instance && RewardPopup::Instance->_claimButton);
    // Fires the button's own handler directly, then runs 40 frames so the popup can finish before
    // the next check.
    RewardPopup::Instance->_claimButton->onClick.Invoke();
    driver.Step(40);
}
