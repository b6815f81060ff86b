#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "Networking/ServerConnection.h"

// One address probe: opens its own connection to a candidate address and sends a ping;
// the first probe whose ping is answered wins (ServerManager::OnServerConnected).
class ServerIPConnection : public engine::Component {
public:
    // "ip:port" (split at the last ':'); false, with an error log, for anything that is
    // not an IPv4 literal and a port from 1 to 65535.
    bool Initialize(const std::string& ipAndPort);
    void Initialize(const std::string& ip, int32_t port);
    void Destroy();

    const std::string& Ip() const { return _ip; }
    int32_t PortNumber() const { return _port; }
    const std::shared_ptr<ServerConnection>& Connection() const { return _connection; }

    // "ip:port" checked as above; the parts when valid.
    static bool ParseAddress(const std::string& ipAndPort, std::string& ip, int32_t& port);

private:
    void Update() override;
    void OnDestroy() override;
    void OnConnected();

    std::shared_ptr<ServerConnection> _connection;
    std::string _ip;
    int32_t _port = 0;
};
