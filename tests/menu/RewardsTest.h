#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Models/ChangeUsernameResult.h"
#include "Models/GetRewardCodeRewardResponse.h"
#include "Models/LeaderboardReward.h"
#include "Models/Message.h"
#include "Models/PlayerData.h"
#include "Models/PlayersLeaderboard.h"
#include "platform/ScriptedPinger.h"
#include "tests/menu/MenuTest.h"
#include "tests/support/game/ScriptedGameServer.h"

// The menu with a server on loopback that logs the player in with `World::player` and
// answers the leaderboard, profile, reward-code and social requests as `World` says.
class RewardsTest : public MenuTest {
protected:
    struct World {
        Pelmora::Models::PlayerData player;
        std::optional<Pelmora::Models::PlayersLeaderboard> leaderboard;
        std::map<std::string, Pelmora::Models::GetRewardCodeRewardResponse> codes;
        Pelmora::Models::ChangeUsernameResult usernameResult = Pelmora::Models::ChangeUsernameResult::OK;
        std::optional<Pelmora::Models::LeaderboardReward> menuLeaderboardReward;
        bool answerSocial = true;  // false: the follow reward's answer never comes
    };

    void SetUp() override;
    void TearDown() override;

    // Sets what the server says (before or between requests).
    template <class F> void ChangeWorld(F change) {
        std::lock_guard guard(_lock);
        change(_world);
    }
    // The login's answer waits until ReleaseLogin (bounded in real time).
    void HoldLogin() { _loginHeld = true; }
    void ReleaseLogin() { _loginHeld = false; }

    // Starts the server and loads the menu with the network; `waitForLogin`: pumps frames
    // until the player is logged in.
    void LoadMenuWithServer(bool waitForLogin = true);
    bool Pump(const std::function<bool()>& condition);
    // Frames for a while, letting any answer arrive.
    void Settle(int frames = 60);

    // The decoded requests of one kind that the server received.
    template <class T> std::vector<T> Requests() const {
        std::vector<T> found;
        if (!_server) return found;
        for (const auto& frame : _server->Frames()) {
            if (frame.Key() != T::Key) continue;
            auto message = Pelmora::Models::Message::Deserialize(frame.payload);
            if (auto* request = message ? message->As<T>() : nullptr) found.push_back(*request);
        }
        return found;
    }

    static Pelmora::Models::GeneralResources Resources(int32_t coin, int32_t gem) {
        Pelmora::Models::GeneralResources r;
        r.Coin = coin;
        r.Gem = gem;
        return r;
    }
    // The dialog's shown message key (empty while it is closed).
    static std::string DialogMessageKey();
    static void CloseDialog();
    // The reward popup's shown title key (empty while it is closed).
    static std::string RewardTitleKey();
    void ClaimReward();

    static constexpr int32_t PlayerID = 77;

private:
    std::vector<uint8_t> Answer(const testsupport::ReceivedFrame& request);

    std::mutex _lock;
    World _world;
    std::atomic<bool> _loginHeld{false};
    std::unique_ptr<testsupport::ScriptedGameServer> _server;
    std::shared_ptr<platform::ScriptedPinger> _pinger;
};
