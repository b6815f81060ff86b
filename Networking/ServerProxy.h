#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "Models/Message.h"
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

    // Sends a request; on the main thread `onSucceeded` gets the reply (null for a nil
    // reply or an unknown key). A reply of another type closes the connection.
    template <class TRequest, class TRes>
    void Request(const TRequest& args, std::function<void(std::shared_ptr<TRes>)> onSucceeded) {
        SendRequest<TRequest, TRes>(args, std::move(onSucceeded));
    }
    template <class TRequest, class TRes>
    void SendRequest(const TRequest& args, std::function<void(std::shared_ptr<TRes>)> onSucceeded) {
        SendRawRequest(Pelmora::Models::Message::Serialize(&args),
                       [onSucceeded = std::move(onSucceeded)](const uint8_t* data, size_t size) -> Callback {
                           std::shared_ptr<Pelmora::Models::Message> reply =
                               DecodeReply(data, size, TRes::Key, TypeNameOf(typeid(TRes)));
                           if (!onSucceeded) {
                               return {};
                           }
                           return [onSucceeded, reply] {
                               onSucceeded(std::static_pointer_cast<TRes>(reply));
                           };
                       });
    }

    // Pushed messages of type T, delivered on the main thread. Returns an id for Unsubscribe.
    template <class T>
    int Subscribe(std::function<void(const T&)> cb) {
        return AddEventHandler(T::Key, [cb = std::move(cb)](const Pelmora::Models::Message& message) {
            cb(*message.As<T>());
        });
    }
    void Unsubscribe(int id);

    // Appends work for the main thread (any thread may call it).
    void Post(Callback callback);

    // Decodes a reply on the network thread: null for nil or an unknown key; throws
    // InvalidCastException when it is not of `expectedKey`, the codec's error when it
    // does not decode.
    static std::shared_ptr<Pelmora::Models::Message> DecodeReply(const uint8_t* data, size_t size,
                                                                 int32_t expectedKey,
                                                                 const std::string& expectedTypeName);
    // "PingRequest" for Pelmora::Models::PingRequest.
    static std::string TypeNameOf(const std::type_info& type);

    size_t WaitingCallbackCount() const;

protected:
    std::shared_ptr<IPeer> peer;
    std::string host;
    uint16_t port;

private:
    int AddEventHandler(int32_t key, std::function<void(const Pelmora::Models::Message&)> handler);

    struct EventHandlers {
        std::mutex lock;
        int nextId = 0;
        struct Entry {
            int id;
            int32_t key;
            std::function<void(const Pelmora::Models::Message&)> handler;
        };
        std::vector<Entry> entries;
    };

    struct Shared {
        mutable std::mutex lock;  // guards mainThreadCallbacks
        std::vector<Callback> mainThreadCallbacks;
        std::atomic<bool> isConnected{false};
        PeerEvent<> onConnected;
        PeerEvent<> onConnectionFailed;
        PeerEvent<> onDisconnected;
        EventHandlers eventHandlers;
        void Append(Callback callback);
    };
    void SubscribePeer();

    std::shared_ptr<Shared> _shared;
};
