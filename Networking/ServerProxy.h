#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Networking/IPeer.h"
#include "Networking/PeerEvent.h"

// Owns one peer and moves every reply and connection event from the network threads
// to the main thread: they are appended to a callback list that `Update` runs once per
// frame. The owner calls `Update` every frame on the main thread.
class ServerProxy {
public:
    using Callback = std::function<void()>;

    ServerProxy(std::string host, uint16_t port);
    // For tests: a proxy over a given peer.
    ServerProxy(std::string host, uint16_t port, std::shared_ptr<IPeer> peer);
    virtual ~ServerProxy();
    ServerProxy(const ServerProxy&) = delete;
    ServerProxy& operator=(const ServerProxy&) = delete;

    // Connects with the connect time-out of the settings (5000 ms by default).
    void Connect();
    void Disconnect();
    // Runs the waiting callbacks in the order they were appended, including those that
    // are appended while they run; a throwing callback is logged and the rest still run.
    void Update();

    bool IsConnected() const { return _shared->isConnected.load(); }
    const std::string& Host() const { return host; }
    uint16_t Port() const { return port; }
    IPeer& Peer() const { return *peer; }

    // Raised on the main thread, from Update.
    PeerEvent<>& OnConnected() { return _shared->onConnected; }
    PeerEvent<>& OnConnectionFailed() { return _shared->onConnectionFailed; }
    PeerEvent<>& OnDisconnected() { return _shared->onDisconnected; }

    // Sends an encoded request. `onReply` runs on a network thread with the reply's
    // payload and returns the work for the main thread (or nothing); throwing from it
    // closes the connection.
    using RawReply = std::function<Callback(const uint8_t* payload, size_t size)>;
    void SendRawRequest(const std::vector<uint8_t>& payload, RawReply onReply);

    // Appends work for the main thread (any thread may call it).
    void Post(Callback callback);

    size_t WaitingCallbackCount() const;

protected:
    std::shared_ptr<IPeer> peer;
    std::string host;
    uint16_t port;

private:
    struct Shared {
        mutable std::mutex lock;  // guards mainThreadCallbacks
        std::vector<Callback> mainThreadCallbacks;
        std::atomic<bool> isConnected{false};
        PeerEvent<> onConnected;
        PeerEvent<> onConnectionFailed;
        PeerEvent<> onDisconnected;
        void Append(Callback callback);
    };
    void SubscribePeer();

    std::shared_ptr<Shared> _shared;
};
