#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Where the connection layer looks for the game server and how long it waits. The
// packaged defaults hold no address at all, so a plain run stays offline and sends
// nothing; the command line and the tests fill in addresses and shorten the waits.
struct NetworkSettings {
    // The address-list endpoints, tried in order.
    std::vector<std::string> addressListLinks;
    // The hosts the internet check pings until the address list names the candidates.
    std::vector<std::string> pingHosts;
    // A server to connect to directly, skipping discovery (the debug setting).
    std::string testServerHost;
    uint16_t testServerPort = 0;
    // The production server, probed when no address-list link answers and nothing was
    // remembered; empty means there is none to probe.
    std::string defaultServerIP;
    uint16_t defaultServerPort = 2024;
    // The geolocation service of Google Play builds; empty means the lookup fails.
    std::string geolocationUrl;

    int addressListTimeoutMs = 5000;
    int geolocationTimeoutMs = 3000;
    int connectTimeoutMs = 5000;
    // The internet check: one ping's and one cycle's wait, and the pause between cycles.
    float pingTimeoutSeconds = 10.0f;
    float pingIntervalSeconds = 5.0f;
    // The pause before connecting to the debug server.
    float testServerDelaySeconds = 1.0f;
    // How long the login, the account choice and the reconnect wait for their reply
    // before the connection is given up and made again.
    float replyDeadlineSeconds = 30.0f;
    // The shortest time between two silent reconnect attempts.
    float reconnectSpacingSeconds = 5.0f;
    // How many candidate addresses are probed at once.
    int probeCount = 3;

    bool HasTestServer() const { return !testServerHost.empty() && testServerPort != 0; }

    // The settings in force; tests and the command line change them before the start-up
    // scene loads.
    static NetworkSettings& Current();
    static void Reset();
};
