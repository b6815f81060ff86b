/*
 * Tries one candidate address: Initialize checks it, opens a connection and activates the object,
 * and Update pumps that connection so that its events and replies run. Once connected, it sends a
 * ping, and the reply passes the address to ServerManager, which then destroys the probes and
 * opens the game's own connection. Being connected is therefore not enough to win; a reply must
 * come back.
 */
#include "Networking/ServerIPConnection.h"

#include <arpa/inet.h>

#include <charconv>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "Models/PingRequest.h"
#include "Models/PingResponse.h"
#include "Networking/ServerManager.h"

namespace {
constexpr const char* LogTrying = "ServerIPConnection Trying to connect to IP: ";
constexpr const char* LogTryingPort = " and Port: ";
constexpr const char* LogConnectedTo = "ServerIPConnection Connected to ";
constexpr const char* LogPinging = "ServerIPConnection Pinging player...";
constexpr const char* LogPinged = "ServerIPConnection Pinged Successfully";
constexpr const char* LogConnectionFailed = "ServerIPConnection Connection Failed";
constexpr const char* LogDisconnected = "ServerIPConnection Disconnected";
constexpr const char* LogBadAddress = "ServerIPConnection Not a valid address (IPv4:port): ";
} // namespace

bool ServerIPConnection::ParseAddress(const std::string& ipAndPort, std::string& ip, int32_t& port) {
    size_t colon = ipAndPort.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::string host = ipAndPort.substr(0, colon);
    std::string portText = ipAndPort.substr(colon + 1);
    in_addr address{};
    if (host.empty() || ::inet_pton(AF_INET, host.c_str(), &address) != 1) {
        return false;
    }
    int32_t value = 0;
    auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    // from_chars stops at the first non-digit without an error, so the end pointer has to be
    // checked too: "80x" parses as 80 but leaves the "x". "70000" parses fully and falls to the
    // range check.
    if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() || value < 1 ||
        value > 65535) {
        return false;
    }
    ip = host;
    port = value;
    return true;
}

bool ServerIPConnection::Initialize(const std::string& ipAndPort) {
    std::string ip;
    int32_t port = 0;
    if (!ParseAddress(ipAndPort, ip, port)) {
        engine::Log::Error(LogBadAddress + ipAndPort);
        return false;
    }
    Initialize(ip, port);
    return true;
}

void ServerIPConnection::Initialize(const std::string& ip, int32_t port) {
    _ip = ip;
    _port = port;
    engine::Log::Info(LogTrying + ip + LogTryingPort + std::to_string(port));
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) {
        _connection = std::make_shared<ServerConnection>(ip, static_cast<uint16_t>(port));
        _connection->OnConnected().Add([this] { OnConnected(); });
        _connection->OnConnectionFailed().Add([] { engine::Log::Info(LogConnectionFailed); });
        _connection->OnDisconnected().Add([] { engine::Log::Info(LogDisconnected); });
        _connection->Connect();
    }
    gameObject().SetActive(true);
}

void ServerIPConnection::OnConnected() {
    engine::Log::Info(LogConnectedTo + _ip);
    engine::Log::Info(LogPinging);
    std::string ip = _ip;
    int32_t port = _port;
    // The reply captures copies of the address, not `this`, because OnServerConnected leads to
    // Destroy on this very probe.
    _connection->Send<Pelmora::Models::PingRequest, Pelmora::Models::PingResponse>(
        Pelmora::Models::PingRequest{}, [ip, port](const Pelmora::Models::PingResponse&) {
            engine::Log::Info(LogPinged);
            if (ServerManager::Instance) {
                ServerManager::Instance->OnServerConnected(ip, port);
            }
        });
}

void ServerIPConnection::Update() {
    // The local copy keeps the connection alive through its own pump, even if a reply handled
    // there ends this probe and resets `_connection`.
    if (auto connection = _connection) {
        connection->Update();
    }
}

void ServerIPConnection::Destroy() {
    if (_connection && !_connection->Peer().IsClosed()) {
        _connection->Disconnect();
    }
    engine::Destroy(&gameObject());
}

void ServerIPConnection::OnDestroy() { _connection.reset(); }
