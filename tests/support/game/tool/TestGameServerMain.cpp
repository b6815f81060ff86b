// pelmora_test_server: the scripted game server as a program, for running `pelmora`
// against it by hand. It listens on 127.0.0.1 (a port the system chooses, printed at
// start), answers every connection's requests with valid replies (a login that accepts
// the player, accepted batches, pings and reconnects) and prints each frame it receives.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include "Models/AuthenticateResponse.h"
#include "Models/GetPlayerMainMenuDataResponse.h"
#include "Models/PingResponse.h"
#include "Models/ProcessGameplayActionsResponse.h"
#include "Models/ReconnectResponse.h"
#include "Models/SelectAccountAfterAuthenticationResponse.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "tests/support/game/ScriptedGameServer.h"

namespace {
std::atomic<bool> stop{false};

std::vector<uint8_t> Answer(const testsupport::ReceivedFrame& request) {
    using namespace Pelmora::Models;
    std::printf("frame on connection %d: id %d, key %d, %zu bytes\n", request.connection, request.id, request.Key(),
                request.payload.size());
    std::fflush(stdout);
    switch (request.Key()) {
    case 0: {
        AuthenticateResponse r;
        r.ServerCurrentDateTimeString = "2026,1,1,12,0,0";
        r.GeneralConfigs = GeneralConfigs{};
        PlayerData data;
        data.PlayerID = 1;
        r.PlayerData = data;
        return r.Serialize();
    }
    case 2: {
        SelectAccountAfterAuthenticationResponse r;
        r.PlayerData = PlayerData{};
        return r.Serialize();
    }
    case 10: return PingResponse{}.Serialize();
    case 12: return SetFirebaseTokenResponse{}.Serialize();
    case 16: return GetPlayerMainMenuDataResponse{}.Serialize();
    case 18: {
        ProcessGameplayActionsResponse r;
        r.Coin = 100;
        r.Gem = 10;
        r.Level = 1;
        return r.Serialize();
    }
    case 23: return ReconnectResponse{}.Serialize();
    default: return {0xc0};
    }
}
} // namespace

int main() {
    std::signal(SIGINT, [](int) { stop = true; });
    std::signal(SIGTERM, [](int) { stop = true; });
    testsupport::ScriptedGameServer server;
    server.SetDefaultScript(testsupport::ServerScript().RespondToAll(Answer));
    std::printf("listening on %s\n", server.Address().c_str());
    std::printf("run: pelmora --server %s --ping-host 127.0.0.1\n", server.Address().c_str());
    std::fflush(stdout);
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
