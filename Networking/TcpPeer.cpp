/*
 * Runs a TCP connection on two shared network threads, with a strand per peer so that one peer's
 * socket handlers never overlap. Connecting resolves the name and opens the socket against a
 * timer, and the first of these to finish decides the outcome. A success starts a read loop that
 * feeds the frame decoder, whose packets go to a waiting reply handler or to the event handler.
 * Requests register their handler first, then queue a frame that is refused unless the peer is
 * connected. Endings after the connect, whether asked for or caused by an error, meet in
 * InternalOnDisconnected, which reports once.
 */
#define ASIO_STANDALONE
#if defined(__GNUC__) && !defined(__clang__)
// Asio's fences are not modelled by ThreadSanitizer; its strands and queues are.
#pragma GCC diagnostic ignored "-Wtsan"
#endif
#include "Networking/TcpPeer.h"

#include <cxxabi.h>

#include <array>
#include <deque>
#include <exception>
#include <stdexcept>
#include <thread>
#include <typeinfo>

#include <asio.hpp>

#include "engine/Log.h"

namespace {
constexpr const char* LogConnecting = "Connecting to ";
constexpr const char* LogDisconnecting = "Disconnecting...";
constexpr const char* LogCannotReach = "Cannot reach destination: ";
constexpr const char* LogConnectionTimeout = "Connection Timout";
constexpr const char* LogConnectionFailed = "Connection failed : ";
constexpr const char* LogConnected = "Connected";
constexpr const char* LogNoData = "No data to read. -> Disconnected";
constexpr const char* LogReadException = "Exception on read. -> Disconnected. EX: ";
constexpr const char* LogWriteException = "Exception on write. -> Disconnected. EX: ";
constexpr const char* LogOnDisconnected = "On Disconnected";
constexpr const char* ErrorNotConnected = "Client is not connected";
constexpr int NetworkThreadCount = 2;

// The demangler returns memory from malloc, hence the free, which also accepts null. If demangling
// fails the raw name is used. Example: "St13runtime_error" becomes "std::runtime_error".
std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}

// The exception's type, ": ", its message, a line break and its inner exception (the
// nested one, when there is one); then where it was caught as a second line.
void LogException(const char* prefix, const std::exception& e, const char* where) {
    std::string inner;
    try {
        // Does nothing when e carries no nested exception; inner then stays empty and the logged
        // message just ends with its line break.
        std::rethrow_if_nested(e);
    } catch (const std::exception& nested) {
        inner = TypeName(typeid(nested)) + ": " + nested.what();
    } catch (...) {
        inner = "unknown exception";
    }
    // e is a reference to a polymorphic type, so typeid gives the class that was really thrown,
    // not std::exception.
    engine::Log::Error(std::string(prefix) + TypeName(typeid(e)) + ": " + e.what() + "\n" + inner);
    engine::Log::Error(std::string("   at ") + where);
}

// The registry of peers to disconnect at exit holds weak pointers, so being listed does not keep a
// peer alive. The context is declared first because the work guard and the threads use it.
struct DispatcherState {
    asio::io_context context;
    std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::vector<std::thread> threads;
    std::mutex quittingLock;
    std::map<const TcpPeer*, std::weak_ptr<TcpPeer>> quitting;

    DispatcherState() {
        // Without this guard run() would return at once, as no handler is queued yet, and the
        // threads would end before the first connect.
        work = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(context.get_executor());
        for (int i = 0; i < NetworkThreadCount; ++i) {
            threads.emplace_back([this] { context.run(); });
        }
    }
    // Handlers still queued when the context stops are not run. Must not be called from a network
    // thread, which would then try to join itself. Clearing the list leaves a second call nothing
    // to join.
    void Stop() {
        work.reset();
        context.stop();
        for (auto& t : threads) {
            if (t.joinable()) {
                t.join();
            }
        }
        threads.clear();
    }
};

// Never destroyed: a peer released during the process's static destruction still finds
// its network threads. `Dispatcher::Quit` stops them at an orderly exit.
DispatcherState& Dispatch() {
    // The first call starts the threads; C++ guarantees that concurrent first calls build the
    // state once.
    static DispatcherState* state = new DispatcherState();
    return *state;
}
} // namespace

// Socket, resolver and timer are built on the strand, so their completion handlers run there and
// the plain fields below need no lock. The strand must stay declared before them, since members
// are constructed in declaration order.
struct TcpPeer::Socket {
    explicit Socket(asio::io_context& context)
        : strand(asio::make_strand(context)), socket(strand), resolver(strand), timer(strand) {}
    asio::strand<asio::io_context::executor_type> strand;
    asio::ip::tcp::socket socket;
    asio::ip::tcp::resolver resolver;
    asio::steady_timer timer;
    std::array<uint8_t, BufferSize> m_Buffer{};
    // The front element is the frame being written. Appending to a deque does not move its
    // elements, so frames can be added while asio still reads the front one.
    std::deque<std::vector<uint8_t>> writeQueue;
    bool writing = false;
    bool settled = false;  // the connect attempt has raised its one outcome
};

asio::io_context& TcpPeer::Dispatcher::Context() { return Dispatch().context; }

// Gathers strong references under the lock but disconnects after releasing it: Disconnect calls
// RemoveQuitting, which takes the same non-recursive mutex and changes the map being walked. A
// peer already being destroyed yields null and is skipped.
void TcpPeer::Dispatcher::Quit() {
    std::vector<std::shared_ptr<TcpPeer>> peers;
    {
        std::lock_guard lock(Dispatch().quittingLock);
        for (auto& [raw, weak] : Dispatch().quitting) {
            if (auto peer = weak.lock()) {
                peers.push_back(peer);
            }
        }
    }
    for (auto& peer : peers) {
        peer->Disconnect();
    }
    Dispatch().Stop();
}

// Keyed by address, so adding the same peer again overwrites its entry.
void TcpPeer::Dispatcher::AddQuitting(const std::shared_ptr<TcpPeer>& peer) {
    std::lock_guard lock(Dispatch().quittingLock);
    Dispatch().quitting[peer.get()] = peer;
}

// Erasing an absent key does nothing, so Disconnect and the destructor can both call this for one
// peer.
void TcpPeer::Dispatcher::RemoveQuitting(const TcpPeer* peer) {
    std::lock_guard lock(Dispatch().quittingLock);
    Dispatch().quitting.erase(peer);
}

// The constructor is private, which rules out make_shared. A peer has to be owned by a shared_ptr,
// because Connect and the asynchronous steps call shared_from_this.
std::shared_ptr<TcpPeer> TcpPeer::Create() { return std::shared_ptr<TcpPeer>(new TcpPeer()); }

TcpPeer::TcpPeer()
    : _socket(std::make_unique<Socket>(Dispatcher::Context())),
      _decoder([this](int32_t id, const uint8_t* payload, size_t size) { HandlePacket(id, payload, size); }) {}

TcpPeer::~TcpPeer() { Dispatcher::RemoveQuitting(this); }

// Returns at once; the outcome is raised later from a network thread. The fields are set before
// the post, so StartConnect on the strand sees them.
void TcpPeer::Connect(const std::string& hostname, int32_t port, int32_t connectionTimeoutMs) {
    Dispatcher::AddQuitting(shared_from_this());
    m_Hostname = hostname;
    m_Port = port;
    m_ConnectionTimeout = connectionTimeoutMs;
    m_BytesSent = 0;
    m_BytesReceived = 0;
    engine::Log::Info(std::string(LogConnecting) + hostname + ":" + std::to_string(port) + "...");
    asio::post(_socket->strand, [self = shared_from_this()] { self->StartConnect(); });
}

// One timer covers both name lookup and connect: with 2000 ms allowed, a lookup of 500 ms leaves
// 1500 ms for the connect. Each handler checks settled first, so whichever comes later does
// nothing.
void TcpPeer::StartConnect() {
    auto self = shared_from_this();
    if (m_Closed) {
        // Disconnected before the attempt began: the disconnect has been reported.
        _socket->settled = true;
        return;
    }
    _socket->timer.expires_after(std::chrono::milliseconds(m_ConnectionTimeout));
    _socket->timer.async_wait([self](const std::error_code& error) {
        // A cancelled timer arrives with an error. The settled test is needed too: a timer that
        // had already expired when it was cancelled still runs its handler without one.
        if (error || self->_socket->settled) {
            return;
        }
        std::error_code closeError;
        // Cancelling and closing make the pending lookup or connect finish with an error; by then
        // settled is set and their handlers return.
        self->_socket->resolver.cancel();
        self->_socket->socket.close(closeError);
        if (closeError) {
            engine::Log::Error(std::string("std::system_error: ") + closeError.message() + "\n");
        }
        engine::Log::Info(LogConnectionTimeout);
        self->SettleFailed();
    });
    _socket->resolver.async_resolve(
        m_Hostname, std::to_string(m_Port),
        [self](const std::error_code& error, const asio::ip::tcp::resolver::results_type& results) {
            if (self->_socket->settled) {
                return;
            }
            if (error) {
                engine::Log::Info(std::string(LogCannotReach) + error.message());
                self->SettleFailed();
                return;
            }
            // Tries the resolved endpoints one after another until one accepts.
            asio::async_connect(self->_socket->socket, results,
                                [self](const std::error_code& connectError, const asio::ip::tcp::endpoint&) {
                                    self->OnConnectCompleted(connectError);
                                });
        });
}

// Holding the outcome lock while raising makes a Disconnect on another thread either come first,
// so that no failure is raised, or wait until the listeners have returned.
void TcpPeer::SettleFailed() {
    _socket->settled = true;
    _socket->timer.cancel();
    std::lock_guard outcome(_outcomeLock);
    if (m_Closed) {
        return;  // the disconnect has been reported already
    }
    OnConnectFailed.Invoke();
}

void TcpPeer::OnConnectCompleted(const std::error_code& error) {
    if (_socket->settled) {
        return;  // the time-out came first
    }
    if (error) {
        engine::Log::Info(std::string(LogConnectionFailed) + error.message());
        SettleFailed();
        return;
    }
    _socket->settled = true;
    _socket->timer.cancel();
    std::error_code ignored;
    // Held from the closed check through OnConnect, so a disconnect from another thread cannot be
    // reported in between.
    std::lock_guard outcome(_outcomeLock);
    if (m_Closed) {
        // The owner disconnected while the handshake was under way: that disconnect
        // has been reported, and the connect never is.
        _socket->socket.close(ignored);
        return;
    }
    // Small frames go out at once instead of waiting to be merged with later ones. An error in
    // setting either option does not end the connection.
    _socket->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    _socket->socket.set_option(asio::socket_base::linger(false, 0), ignored);
    {
        auto endpoint = _socket->socket.remote_endpoint(ignored);
        std::lock_guard lock(_endPointLock);
        _remoteEndPoint = endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
    }
    // Set after the endpoint text, which RemoteEndPoint relies on, and before OnConnect, so that a
    // listener can already send requests.
    _connected = true;
    engine::Log::Info(LogConnected);
    // The read's handler needs the strand, which this handler occupies, so no packet is handled
    // before the OnConnect listeners have returned.
    StartRead();
    OnConnect.Invoke();
}

void TcpPeer::StartRead() {
    _socket->socket.async_read_some(asio::buffer(_socket->m_Buffer),
                                    [self = shared_from_this()](const std::error_code& error, size_t count) {
                                        self->OnRead(error, count);
                                    });
}

void TcpPeer::OnRead(const std::error_code& error, size_t count) {
    // Closing the socket aborts the pending read with an error; that is the result of our own
    // disconnect and is not logged as a failure.
    if (m_Closed) {
        return;
    }
    if (error == asio::error::eof || (!error && count == 0)) {
        engine::Log::Info(LogNoData);
        InternalOnDisconnected();
        return;
    }
    try {
        if (error) {
            // Thrown so that socket errors share the catch below with exceptions from the decoder
            // and the packet handlers.
            throw std::system_error(error);
        }
        _decoder.HandleData(_socket->m_Buffer.data(), count);
        // Counted after decoding, so a chunk whose decoding throws is not included in the traffic
        // report.
        m_BytesReceived += static_cast<int64_t>(count);
    } catch (const std::exception& e) {
        LogException(LogReadException, e, "TcpPeer::OnRead");
        InternalOnDisconnected();
        return;
    }
    if (!m_Closed) {
        StartRead();
    }
}

// A negative id answers the request with the opposite sign: -7 is the reply to request 7.
// INT32_MIN is kept out because negating it overflows.
void TcpPeer::HandlePacket(int32_t id, const uint8_t* payload, size_t size) {
    if (id < 0 && id != INT32_MIN) {
        HandleReply(-id, payload, size);
        return;
    }
    // Events, and the one negative id that no request can have.
    FrameHandler handler;
    {
        std::lock_guard lock(_eventHandlerLock);
        // Copied so that the handler runs without the lock and may itself call SetEventHandler.
        handler = _eventHandler;
    }
    if (handler) {
        handler(id, payload, size);
    }
}

void TcpPeer::HandleReply(int32_t reqId, const uint8_t* payload, size_t size) {
    ReplyHandler handler;
    {
        std::lock_guard lock(_requestQueueLock);
        auto it = m_RequestQueue.find(reqId);
        if (it != m_RequestQueue.end()) {
            // Taken out and erased in one locked step, so a handler runs at most once; a second
            // reply with the same id finds nothing. It is called after the lock is released, since
            // it may send a new Request.
            handler = std::move(it->second);
            m_RequestQueue.erase(it);
        }
    }
    if (handler) {
        handler(payload, size);
        return;
    }
    // Nobody waits for this id: the payload is still checked, then dropped.
    FrameHandler eventHandler;
    {
        std::lock_guard lock(_eventHandlerLock);
        eventHandler = _eventHandler;
    }
    if (eventHandler) {
        eventHandler(-reqId, payload, size);
    }
}

// When Send refuses the frame, the handler is removed again without being called, and the caller
// gets no other sign. A disconnect likewise drops waiting handlers uncalled.
void TcpPeer::Request(const std::vector<uint8_t>& payload, ReplyHandler onReply) {
    int32_t id = m_NextRequestID++;
    std::vector<uint8_t> frame = FrameDecoder::BuildFrame(id, payload);
    {
        // Inserted before the write, so that even the fastest reply finds its request.
        std::lock_guard lock(_requestQueueLock);
        m_RequestQueue[id] = std::move(onReply);
    }
    if (!Send(std::move(frame))) {
        std::lock_guard lock(_requestQueueLock);
        m_RequestQueue.erase(id);
    }
}

void TcpPeer::SetEventHandler(FrameHandler handler) {
    std::lock_guard lock(_eventHandlerLock);
    _eventHandler = std::move(handler);
}

// True means the frame was accepted, not that it was sent: a disconnect before its turn still
// drops it.
bool TcpPeer::Send(std::vector<uint8_t> data) {
    if (!_connected || m_Closed) {
        return false;
    }
    return WriteAsync(std::move(data));
}

bool TcpPeer::WriteAsync(std::vector<uint8_t> data) {
    try {
        // The size must be read here, before data is moved into the lambda.
        m_BytesSent += static_cast<int64_t>(data.size());
        asio::post(_socket->strand, [self = shared_from_this(), data = std::move(data)]() mutable {
            if (self->m_Closed) {
                return;
            }
            self->_socket->writeQueue.push_back(std::move(data));
            // While a write is running the frame only joins the queue; the completion handler
            // picks it up.
            if (!self->_socket->writing) {
                self->WriteNext();
            }
        });
        return true;
    } catch (const std::exception& e) {
        LogException(LogWriteException, e, "TcpPeer::WriteAsync");
        InternalOnDisconnected();
        return false;
    }
}

// The frame stays at the front until its write completes, as asio reads from its memory. With A
// and B queued: A is written, popped, then B is written and popped, and the empty queue clears
// writing.
void TcpPeer::WriteNext() {
    if (_socket->writeQueue.empty() || m_Closed) {
        _socket->writing = false;
        return;
    }
    _socket->writing = true;
    asio::async_write(_socket->socket, asio::buffer(_socket->writeQueue.front()),
                      [self = shared_from_this()](const std::error_code& error, size_t) {
                          if (self->m_Closed) {
                              self->_socket->writing = false;
                              return;
                          }
                          self->_socket->writeQueue.pop_front();
                          if (error) {
                              self->_socket->writing = false;
                              if (!self->m_Closed) {
                                  LogException(LogWriteException, std::system_error(error), "TcpPeer::WriteNext");
                                  self->InternalOnDisconnected();
                              }
                              return;
                          }
                          self->WriteNext();
                      });
}

// Listeners run on the calling thread before this returns. A repeated call raises nothing more.
void TcpPeer::Disconnect() {
    engine::Log::Info(LogDisconnecting);
    Dispatcher::RemoveQuitting(this);
    std::lock_guard outcome(_outcomeLock);
    m_Closed = true;
    InternalOnDisconnected();
}

void TcpPeer::InternalOnDisconnected() {
    std::lock_guard outcome(_outcomeLock);
    // The exchange lets just the first caller through, whether it is the owner, a failed read or a
    // failed write.
    if (_disconnectRaised.exchange(true)) {
        return;
    }
    engine::Log::Info(LogOnDisconnected);
    OnTrafficReport.Invoke(m_BytesSent.load(), m_BytesReceived.load());
    m_Closed = true;
    _connected = false;
    {
        std::lock_guard lock(_requestQueueLock);
        m_RequestQueue.clear();
    }
    // May be reached from any thread, but the socket belongs to the strand, so closing is posted
    // there. The captured pointer keeps the peer alive until it has run.
    asio::post(_socket->strand, [self = shared_from_this()] {
        std::error_code ignored;
        self->_socket->resolver.cancel();
        self->_socket->timer.cancel();
        if (self->_socket->socket.is_open()) {
            self->_socket->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            self->_socket->socket.close(ignored);
        }
    });
    // Raised last, so listeners already find the peer closed and its request queue empty.
    OnDisconnect.Invoke();
}

std::string TcpPeer::RemoteEndPoint() const {
    std::lock_guard lock(_endPointLock);
    if (!_connected || _remoteEndPoint.empty()) {
        throw std::logic_error(ErrorNotConnected);
    }
    return _remoteEndPoint;
}

size_t TcpPeer::PendingRequestCount() const {
    std::lock_guard lock(_requestQueueLock);
    return m_RequestQueue.size();
}
