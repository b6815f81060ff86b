/*
 * Gets the game from no known address to a live connection and keeps it there. After internet is
 * available, the start routine fetches an address list and hands its entries to the probes; the
 * first answered ping fixes the address, and ConnectToServer replaces the probes with the shared
 * connection. Any later loss goes through OnLoseConnection, which waits for internet and connects
 * again to the same address without fetching the list. The address, the connection and its state
 * are static, so they don't depend on one component's lifetime.
 */
#include "Networking/ServerManager.h"

#include "Networking/FirebaseManager.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/LogMask.h"
#include "engine/Time.h"
#include "Models/EnumNames.h"
#include "Models/ReconnectRequest.h"
#include "Models/ReconnectResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/InternetConnectionManager.h"
#include "Networking/NetworkSettings.h"
#include "Networking/TcpPeer.h"
#include "platform/HttpRequest.h"
#include "Networking/ClientFacts.h"
#include "state/GameplayActionsManager.h"
#include "state/PlayerPrefsManager.h"
#include "engine/Runtime.h"

namespace {
constexpr const char* Prefix = "SERVER ----------->>> ";
constexpr const char* LogConnectedTo = "Connected to ";
constexpr const char* LogDisconnected = "Disconnected";
constexpr const char* LogConnectionFailed = "Connection Failed";
constexpr const char* LogNoInternet = "No Internet";
constexpr const char* LogConnectingToServer = "Connecting to Server";
constexpr const char* LogTryingDefault = "Trying to connect to default IP and Port";
constexpr const char* LogSendingListRequest = "Sending request to get IPs from this link: ";
constexpr const char* LogLinkFailed = "This link did not work. Let's try the next one";
constexpr const char* LogNoneWorked = "None of the IPs of this link worked.";
constexpr const char* LogUnreadableList = "The address list could not be read: ";
constexpr const char* LogNoValidEntry = "The address list holds no valid address";
constexpr const char* LogNoDefault = "There is no default address to try";
constexpr const char* QueryFormatVersion = "?version=";
constexpr const char* QueryMarket = "&market=";
constexpr const char* QueryDeviceId = "&deviceId=";
constexpr const char* QueryLang = "&lang=";
// OnServerConnected writes these two keys and ProbeFallbackAddress reads them in later runs, so
// renaming them loses the remembered address.
constexpr const char* PrefServerIP = "ServerIP";
constexpr const char* PrefServerPort = "ServerPort";
constexpr const char* LocalServerIP = "127.0.0.1";
} // namespace

std::string ServerManager::ServerIP() {
    if (Instance && (Instance->_connectToTestServer || Instance->_connectToLocalServer)) {
        return Instance->_defaultServerIP;
    }
    return _serverIP;
}

void ServerManager::ResetStatics() {
    Instance.reset();
    Connection.reset();
    _serverConnectionState = ServerConnectionState::WaitingForInternet;
    _isFoundWorkingIP = false;
    _serverIP.clear();
    _serverPort = 0;
    // Far enough in the past that the first spacing check in SilentReconnect passes at once: at
    // time 5 the difference is a billion seconds and more.
    _lastConnectAttempt = -1e9;
}

// The connection is dropped first, so that if this was its last reference, the proxy's destructor
// closes the peer before the dispatcher quits.
void ServerManager::Shutdown() {
    ResetStatics();
    TcpPeer::Dispatcher::Quit();
}

void ServerManager::Awake() {
    // The first manager stays registered; a second one removes its own object and leaves
    // `Instance` alone.
    if (Instance && Instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void ServerManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here and must not unregister the real
    // manager.
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void ServerManager::Start() { StartCoroutine(StartRoutine()); }

void ServerManager::Update() {
    // The copy keeps this connection alive until its pump returns, even if one of its callbacks
    // replaces or resets `Connection`.
    if (auto connection = Connection) {
        connection->Update();
    }
}

// Picks one of three ways once there is internet: a debug server, the address already found in
// this process, or the address list. The found flag is static, so a manager created later in the
// same process skips the list and the probes.
engine::Routine ServerManager::StartRoutine() {
    co_await engine::WaitUntil{[] { return InternetConnectionManager::HasInternetConnection; }};
    FirebaseManager::Initialize();
    if (_connectToTestServer || _connectToLocalServer) {
        co_await engine::WaitForSeconds{NetworkSettings::Current().testServerDelaySeconds};
        // The test server wins when both debug settings are on. Neither setting marks the address
        // as found or saves it to the preferences.
        _serverIP = _connectToTestServer ? _testServerIP : LocalServerIP;
        _serverPort = _connectToTestServer ? _testServerPort : 2024;
        ConnectToServer();
        co_return;
    }
    if (_isFoundWorkingIP) {
        ConnectToServer();
        co_return;
    }
    // Each value is escaped, so that a space or an "&" inside one can't break up the query string.
    std::string query = std::string(QueryFormatVersion) + platform::HttpRequest::Escape(engine::Application::version()) +
                        QueryMarket + platform::HttpRequest::Escape(Pelmora::Models::EnumName(ClientFacts::Market())) +
                        QueryDeviceId +
                        platform::HttpRequest::Escape(engine::SystemInfo::deviceUniqueIdentifier()) + QueryLang +
                        platform::HttpRequest::Escape(ClientFacts::CurrentLanguage());
    co_await AddressListRoutine(0, query);
}

// Fills a temporary and moves it out at the end, so `state` is untouched when false is returned.
// Missing or null fields keep their defaults, which means "{}" succeeds with an empty address
// list. A wrong type in the list, the timeout or the maintenance flag fails the whole answer,
// while a message that is no string is just skipped.
bool ServerManager::ParseServerState(const std::string& body, ServerStateHelper& state) {
    // With exceptions turned off here, malformed JSON comes back as a discarded value; the try
    // block below only has to deal with wrong field types.
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return false;
    }
    try {
        ServerStateHelper parsed;
        if (auto it = json.find("IP"); it != json.end() && !it->is_null()) {
            parsed.IP = it->get<std::vector<std::string>>();
        }
        if (auto it = json.find("Timeout"); it != json.end() && !it->is_null()) {
            // A negative timeout becomes 0, so -5 means no wait.
            parsed.Timeout = std::max(0, it->get<int32_t>());
        }
        if (auto it = json.find("IsUnderMaintenance"); it != json.end() && !it->is_null()) {
            parsed.IsUnderMaintenance = it->get<bool>();
        }
        if (auto it = json.find("MaintenanceMessageFarsi"); it != json.end() && it->is_string()) {
            parsed.MaintenanceMessageFarsi = it->get<std::string>();
        }
        if (auto it = json.find("MaintenanceMessageEnglish"); it != json.end() && it->is_string()) {
            parsed.MaintenanceMessageEnglish = it->get<std::string>();
        }
        state = std::move(parsed);
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// The last resort when no link gave a usable answer. It prefers the address saved by the last
// successful probe to the configured default, and it uses only the first probe.
void ServerManager::ProbeFallbackAddress() {
    engine::Log::Info(LogTryingDefault);
    std::string ip = PlayerPrefsManager::HasKey(PrefServerIP) ? PlayerPrefsManager::GetString(PrefServerIP, "")
                                                              : _defaultServerIP;
    int32_t port = PlayerPrefsManager::HasKey(PrefServerPort) ? PlayerPrefsManager::GetInt(PrefServerPort, 0)
                                                              : _defaultServerPort;
    if (ip.empty()) {
        engine::Log::Info(LogNoDefault);
        return;
    }
    if (_serverIPConnections.empty() || !_serverIPConnections[0]) {
        return;
    }
    // Going through the text form applies the same address check as for list entries, so a port of
    // 0 is logged and no connection is opened.
    _serverIPConnections[0]->Initialize(ip + ":" + std::to_string(port));
}

// Tries the links in order, starting at `linkIndex`. A failed request, an unreadable answer or a
// list without a valid address moves on to the next link; the first usable answer or a maintenance
// notice ends the search. `query` is taken by value so that the coroutine owns it across its
// waits.
engine::Routine ServerManager::AddressListRoutine(size_t linkIndex, std::string query) {
    for (size_t i = linkIndex;; ++i) {
        if (i >= _hostServerLinks.size()) {
            ProbeFallbackAddress();
            co_return;
        }
        const std::string& link = _hostServerLinks[i];
        engine::Log::Info(LogSendingListRequest + link + query);
        auto request = platform::HttpRequest::Get(link + query, NetworkSettings::Current().addressListTimeoutMs);
        auto done = engine::WaitUntil::Holding([request] { return request->isDone(); });
        co_await done;
        if (!request->succeeded() || request->responseCode() != 200) {
            engine::Log::Info(LogLinkFailed);
            continue;
        }
        engine::Log::Info(request->text());
        ServerStateHelper state;
        if (!ParseServerState(request->text(), state)) {
            engine::Log::Error(LogUnreadableList + link);
            engine::Log::Info(LogLinkFailed);
            continue;
        }
        // Checked before the addresses, so a maintenance answer with an empty list counts as an
        // answer and doesn't send the search to the next link.
        if (state.IsUnderMaintenance) {
            _serverState = state;
            co_return;  // offline for the rest of the process
        }
        std::vector<std::string> valid;
        std::vector<std::string> hosts;
        for (const auto& entry : state.IP) {
            std::string ip;
            int32_t port = 0;
            if (ServerIPConnection::ParseAddress(entry, ip, port)) {
                valid.push_back(entry);
                hosts.push_back(ip);
            } else {
                engine::Log::Error(std::string("ServerIPConnection Not a valid address (IPv4:port): ") + entry);
            }
        }
        if (valid.empty()) {
            engine::Log::Error(LogNoValidEntry);
            engine::Log::Info(LogLinkFailed);
            continue;
        }
        state.IP = valid;
        _serverState = state;
        if (InternetConnectionManager::Instance) {
            InternetConnectionManager::Instance->_ips = hosts;
            InternetConnectionManager::Instance->StartCheckingInternetConnection();
        }
        // One address goes to each probe in list order. With three probes and five addresses, the
        // last two are not tried.
        for (size_t k = 0; k < _serverIPConnections.size() && k < valid.size(); ++k) {
            if (_serverIPConnections[k]) {
                _serverIPConnections[k]->Initialize(valid[k]);
            }
        }
        // This wait only decides whether the failure is logged. The probes keep running, so a ping
        // answered after the timeout still wins, and no further link is requested.
        co_await engine::WaitForSeconds{static_cast<float>(_serverState.Timeout)};
        if (!_isFoundWorkingIP) {
            engine::Log::Info(LogNoneWorked);
        }
        co_return;
    }
}

// Several probes may get their ping answered; the flag lets the first one through and ignores the
// rest. The address is saved for ProbeFallbackAddress before connecting.
void ServerManager::OnServerConnected(const std::string& ip, int32_t port) {
    if (_isFoundWorkingIP) {
        return;
    }
    _isFoundWorkingIP = true;
    _serverIP = ip;
    _serverPort = port;
    PlayerPrefsManager::SetString(PrefServerIP, ip);
    PlayerPrefsManager::SetInt(PrefServerPort, port);
    ConnectToServer();
}

// Starts a fresh connection to the stored address, for the first connect and for each reconnect.
// The probes are destroyed here, including the one whose reply may be running right now, and the
// list is emptied, so a reconnect finds none.
void ServerManager::ConnectToServer() {
    engine::Log::Info(LogConnectingToServer);
    for (auto& probe : _serverIPConnections) {
        if (probe) {
            probe->Destroy();
        }
    }
    _serverIPConnections.clear();
    _serverConnectionState = ServerConnectionState::IsConnecting;
    // SilentReconnect measures its spacing from here, from the start of an attempt and not from
    // its failure.
    _lastConnectAttempt = engine::Time::unscaledTime();
    // The replaced connection is closed; its unanswered requests can never be answered.
    if (auto old = Connection) {
        old->ForgetUnfinishedRequests();
        // The listeners go before Disconnect; otherwise closing the old connection could be
        // reported as a loss of the new one and start another reconnect.
        old->OnConnected().Clear();
        old->OnConnectionFailed().Clear();
        old->OnDisconnected().Clear();
        if (!old->Peer().IsClosed()) {
            old->Disconnect();
        }
    }
    Connection = std::make_shared<ServerConnection>(_serverIP, static_cast<uint16_t>(_serverPort));
    // Listeners are added before Connect because the proxy queues an event only if someone is
    // listening when it happens.
    Connection->OnConnected().Add([this] { OnConnected(); });
    Connection->OnConnectionFailed().Add([this] { OnConnectionFailed(); });
    Connection->OnDisconnected().Add([this] { OnDisconnected(); });
    Connection->Connect();
}

void ServerManager::OnConnected() {
    engine::Log::Info(std::string(Prefix) + LogConnectedTo + _serverIP);
    // Whatever batch was in flight went with the old connection.
    GameplayActionsManager::OnConnectionLost();
    // Without a login there is nothing to restore and the connection is usable at once. With one,
    // the state stays IsConnecting until the reconnect is answered and the action queue has caught
    // up, so IsConnectedToServer keeps new batches back.
    if (!AuthenticationManager::IsAuthenticated()) {
        _serverConnectionState = ServerConnectionState::Connected;
    } else {
        Reconnect();
    }
}

void ServerManager::Reconnect() {
    Pelmora::Models::ReconnectRequest request;
    request.DeviceID = engine::SystemInfo::deviceUniqueIdentifier();
    Connection->Send<Pelmora::Models::ReconnectRequest, Pelmora::Models::ReconnectResponse>(
        request,
        [](const Pelmora::Models::ReconnectResponse&) {
            GameplayActionsManager::OnReconnect([] {
                // The state changes before the signal is raised, so listeners already see a
                // connected server and can send.
                _serverConnectionState = ServerConnectionState::Connected;
                CaughtUpAfterReconnect().Raise();
            });
        },
        {}, {NetworkSettings::Current().replyDeadlineSeconds});
}

// Built on first use, so it can be subscribed to from another file's static initialization.
// ResetStatics leaves its listeners in place.
engine::Signal<>& ServerManager::ConnectionLost() {
    static engine::Signal<> signal;
    return signal;
}

engine::Signal<>& ServerManager::CaughtUpAfterReconnect() {
    static engine::Signal<> signal;
    return signal;
}

void ServerManager::OnDisconnected() {
    engine::Log::Info(std::string(Prefix) + LogDisconnected);
    OnLoseConnection();
}

void ServerManager::OnConnectionFailed() {
    engine::Log::Info(std::string(Prefix) + LogConnectionFailed);
    OnLoseConnection();
}

void ServerManager::OnNoInternet() {
    engine::Log::Info(std::string(Prefix) + LogNoInternet);
    if (Instance) {
        Instance->OnLoseConnection();
    }
}

// Every kind of loss ends up here. One loss may be reported more than once, for example as no
// internet and then as a disconnect; the state check lets only the first report through, so one
// reconnect routine is started. A failed connect attempt also raises ConnectionLost.
void ServerManager::OnLoseConnection() {
    if (_serverConnectionState == ServerConnectionState::WaitingForInternet) {
        return;
    }
    _serverConnectionState = ServerConnectionState::WaitingForInternet;
    // Cleared so that SilentReconnect waits for a new check to succeed and doesn't act on the
    // result from before the loss.
    InternetConnectionManager::HasInternetConnection = false;
    if (InternetConnectionManager::Instance) {
        InternetConnectionManager::Instance->StartCheckingInternetConnection();
    }
    ConnectionLost().Raise();
    StartCoroutine(SilentReconnect());
}

// Waits for internet and for the minimum spacing between attempts. With a spacing of 5 seconds and
// an attempt begun at 100, the next one starts no earlier than 105, which keeps a server that
// refuses at once from being hammered.
engine::Routine ServerManager::SilentReconnect() {
    co_await engine::WaitUntil{[] {
        return InternetConnectionManager::HasInternetConnection &&
               engine::Time::unscaledTime() - _lastConnectAttempt >= NetworkSettings::Current().reconnectSpacingSeconds;
    }};
    // The state may have changed during the wait, for example through MarkConnected; connecting
    // then would throw away a usable connection.
    if (_serverConnectionState == ServerConnectionState::WaitingForInternet) {
        ConnectToServer();
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    ServerManager::ResetStatics();
}};
} // namespace
