#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Models/AdNetwork.h"
#include "Models/AdPlacement.h"
#include "Models/PlayerData.h"
#include "Models/WatchAdRequest.h"
#include "engine/GameObject.h"
#include "platform/ScriptedPinger.h"
#include "tests/support/EngineTest.h"
#include "tests/support/game/ScriptedGameServer.h"

// The game with its menu, logged in to the scripted server, which answers every watched ad
// by its placement (or, when told, with a reply of another type).
class AdsTest : public testsupport::EngineTest {
public:
    struct ServerState {
        std::mutex lock;
        std::vector<Pelmora::Models::AdNetwork> order{Pelmora::Models::AdNetwork::Admob, Pelmora::Models::AdNetwork::Tapsell,
                                                       Pelmora::Models::AdNetwork::Adivery};
        Pelmora::Models::PlayerData player;
        std::optional<Pelmora::Models::NextRewardedAdDetails> nextInMenuAd;  // in each in-menu answer
        bool canSkipNext = true;
        bool canWatchAfterWinNext = false;
        std::atomic<bool> wrongReplyType{false};
    };

protected:

    void SetUp() override;
    void TearDown() override;

    void StartPlayer(int coin, int gem, int level = 1);
    // Loads the menu with the network and waits for the login and the sorted ad list.
    void LoginWithMenu();
    // A new process on the same store: every static fresh, the menu and the login again.
    void RestartProcess();
    // The game's scenes and the menu with the network objects.
    static void RegisterScenes();
    void OpenStage(const std::string& stage);

    // The watched ads the server was told of, in order.
    std::vector<Pelmora::Models::WatchAdRequest> WatchAdRequests() const;
    bool PumpUntil(const std::function<bool()>& condition);
    // Frames for this much real time (the network's threads go on meanwhile).
    void PumpFor(std::chrono::milliseconds realTime);

    static engine::GameObject* Find(const std::string& under, const std::string& name = "");
    static void Click(engine::GameObject* go);
    static bool DialogShows(const std::string& titleKey);
    static int Coin();
    static int Gem();
    static int Queued(int32_t unionKey);

    std::shared_ptr<ServerState> state = std::make_shared<ServerState>();
    std::unique_ptr<testsupport::ScriptedGameServer> server;
    std::shared_ptr<platform::ScriptedPinger> pinger;
};
