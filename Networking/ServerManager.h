#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Signal.h"
#include "Networking/ServerConnection.h"
#include "Networking/ServerIPConnection.h"

// Finds the game server's address (address list over HTTP, parallel probes), owns the one
// live connection and its state, pumps it every frame and connects again after every loss.
class ServerManager : public engine::Component {
public:
    enum class ServerConnectionState { WaitingForInternet = 0, IsConnecting = 1, Connected = 2, FailedToConnect = 3 };

    // The JSON answer of an address-list link.
    struct ServerStateHelper {
        std::vector<std::string> IP;
        int32_t Timeout = 0;
        bool IsUnderMaintenance = false;
        std::string MaintenanceMessageFarsi;
        std::string MaintenanceMessageEnglish;
    };

    static inline engine::Ref<ServerManager> Instance;
    static inline std::shared_ptr<ServerConnection> Connection;

    static bool IsConnectedToServer() { return _serverConnectionState == ServerConnectionState::Connected; }
    static ServerConnectionState State() { return _serverConnectionState; }
    // The address in use (the configured one while a debug setting is on).
    static std::string ServerIP();

    // The catch-up after a reconnect ended another way than the queue's completion (the
    // older account was loaded): the connection counts as usable.
    static void MarkConnected() { _serverConnectionState = ServerConnectionState::Connected; }

    // Raised when a live connection is lost, and when the catch-up after a reconnect is done.
    static engine::Signal<>& ConnectionLost();
    static engine::Signal<>& CaughtUpAfterReconnect();

    void OnServerConnected(const std::string& ip, int32_t port);
    static void OnNoInternet();
    void Reconnect();

    // Reads an address-list answer; false when the body is no such JSON object.
    static bool ParseServerState(const std::string& body, ServerStateHelper& state);
    // Back to the state of a new process (tests).
    static void ResetStatics();
    // At quit: closes the connection and stops the network threads.
    static void Shutdown();

    // Set by the scene builder.
    std::vector<std::string> _hostServerLinks;
    std::vector<engine::Ref<ServerIPConnection>> _serverIPConnections;
    bool _connectToTestServer = false;
    bool _connectToLocalServer = false;
    std::string _testServerIP;
    int32_t _testServerPort = 2024;
    std::string _defaultServerIP;
    int32_t _defaultServerPort = 2024;

    const ServerStateHelper& ServerState() const { return _serverState; }

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::Routine StartRoutine();
    engine::Routine AddressListRoutine(size_t linkIndex, std::string query);
    void ConnectToServer();
    void OnConnected();
    void OnConnectionFailed();
    void OnDisconnected();
    void OnLoseConnection();
    engine::Routine SilentReconnect();
    void ProbeFallbackAddress();

    static inline ServerConnectionState _serverConnectionState = ServerConnectionState::WaitingForInternet;
    static inline bool _isFoundWorkingIP = false;
    static inline std::string _serverIP;
    static inline int32_t _serverPort = 0;
    // Unscaled time of the last connect attempt, for the spacing of silent reconnects.
    static inline double _lastConnectAttempt = -1e9;

    ServerStateHelper _serverState;
};
