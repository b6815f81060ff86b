#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Networking/FrameDecoder.h"
#include "Networking/IPeer.h"

namespace asio {
class io_context;
}

// The one TCP connection to the game server. Every socket operation runs on the
// peer's strand on the shared network threads; reads are strictly sequential and
// feed the frame decoder; writes go out one at a time in the order of their requests.
// A peer is connected once; `OnDisconnect` is raised at most once.
class TcpPeer : public IPeer, public std::enable_shared_from_this<TcpPeer> {
public:
    static constexpr size_t BufferSize = 1024;
    static constexpr size_t HeaderSize = FrameDecoder::HeaderSize;
    static constexpr int32_t MaxMessageSize = FrameDecoder::MaxMessageSize;

    // The network threads shared by every peer, and the quit hook that disconnects
    // every peer still connected.
    class Dispatcher {
    public:
        static asio::io_context& Context();
        // Disconnects every connected peer, then stops and joins the network threads.
        static void Quit();

    private:
        friend class TcpPeer;
        static void AddQuitting(const std::shared_ptr<TcpPeer>& peer);
        static void RemoveQuitting(const TcpPeer* peer);
    };

    static std::shared_ptr<TcpPeer> Create();
    ~TcpPeer() override;

    const std::string& Tag() const override { return _tag; }
    void SetTag(std::string tag) override { _tag = std::move(tag); }

    void Connect(const std::string& hostname, int32_t port, int32_t connectionTimeoutMs) override;
    void Disconnect() override;
    void Request(const std::vector<uint8_t>& payload, ReplyHandler onReply) override;
    void SetEventHandler(FrameHandler handler) override;

    // Writes a whole frame when connected; false (and nothing else) otherwise.
    bool Send(std::vector<uint8_t> data);

    // "host:port" of the server; throws std::logic_error "Client is not connected"
    // when there is no connected socket.
    std::string RemoteEndPoint() const;

    bool IsClosed() const override { return m_Closed.load(); }
    int64_t BytesSent() const { return m_BytesSent.load(); }
    int64_t BytesReceived() const { return m_BytesReceived.load(); }
    size_t PendingRequestCount() const;

private:
    struct Socket;
    TcpPeer();

    void StartConnect();
    void OnConnectCompleted(const std::error_code& error);
    void SettleFailed();
    void StartRead();
    void OnRead(const std::error_code& error, size_t count);
    bool WriteAsync(std::vector<uint8_t> data);
    void WriteNext();
    void HandlePacket(int32_t id, const uint8_t* payload, size_t size);
    void HandleReply(int32_t reqId, const uint8_t* payload, size_t size);
    void InternalOnDisconnected();

    std::string _tag;
    std::string m_Hostname;
    int32_t m_Port = 0;
    int32_t m_ConnectionTimeout = 2000;

    std::unique_ptr<Socket> _socket;  // touched only on the strand
    // Held while the connect's outcome is decided and raised, and while a disconnect
    // closes the peer, so that once `Disconnect` has returned no `OnConnect` follows and
    // a connect raised first is always reported before the disconnect. Recursive: a
    // listener may disconnect the peer from inside its `OnConnect`.
    std::recursive_mutex _outcomeLock;
    std::atomic<bool> m_Closed{false};
    std::atomic<bool> _connected{false};
    std::atomic<bool> _disconnectRaised{false};
    std::atomic<int64_t> m_BytesSent{0};
    std::atomic<int64_t> m_BytesReceived{0};

    FrameDecoder _decoder;  // strand only
    int32_t m_NextRequestID = 1;  // the sending thread only

    mutable std::mutex _requestQueueLock;
    std::map<int32_t, ReplyHandler> m_RequestQueue;
    mutable std::mutex _eventHandlerLock;
    FrameHandler _eventHandler;
    mutable std::mutex _endPointLock;
    std::string _remoteEndPoint;
};
