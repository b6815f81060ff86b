#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Networking/PeerEvent.h"

// The client end of the game connection: connect, requests matched to their replies by
// id, pushed events, and the connection events. Payloads are the encoded messages; the
// proxy above encodes requests and decodes replies.
class IPeer {
public:
    // Runs on a network thread with the reply's payload; throwing closes the connection.
    using ReplyHandler = std::function<void(const uint8_t* payload, size_t size)>;
    // Runs on a network thread for every frame that is no awaited reply (events, and
    // replies whose id nobody waits for); throwing closes the connection.
    using FrameHandler = std::function<void(int32_t id, const uint8_t* payload, size_t size)>;

    virtual ~IPeer() = default;

    virtual const std::string& Tag() const = 0;
    virtual void SetTag(std::string tag) = 0;

    virtual void Connect(const std::string& hostname, int32_t port, int32_t connectionTimeoutMs) = 0;
    virtual void Disconnect() = 0;
    // True once the connection has been closed (it is never opened again).
    virtual bool IsClosed() const = 0;
    virtual void Request(const std::vector<uint8_t>& payload, ReplyHandler onReply) = 0;
    virtual void SetEventHandler(FrameHandler handler) = 0;

    PeerEvent<> OnConnect;
    PeerEvent<> OnConnectFailed;
    PeerEvent<> OnDisconnect;
    PeerEvent<int64_t, int64_t> OnTrafficReport;
};
