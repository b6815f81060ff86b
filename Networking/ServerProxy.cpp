/*
 * Carries what happens on a peer over to the thread that calls Update. Peer events, pushed
 * messages and replies are turned into callbacks in a locked list, and Update runs them in the
 * order they were added. That list and the listeners live in a Shared block which the peer's
 * handlers reach through weak pointers, so something that arrives after the proxy is gone finds
 * nothing to act on.
 */
#include "Networking/ServerProxy.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <span>

#include "engine/Log.h"
#include "Networking/InvalidCastException.h"
#include "Networking/NetworkSettings.h"
#include "Networking/TcpPeer.h"

namespace {
constexpr const char* LogCallbackFailed = "ServerProxy callback failed: ";
}

void ServerProxy::Shared::Append(Callback callback) {
    std::lock_guard guard(lock);
    mainThreadCallbacks.push_back(std::move(callback));
}

ServerProxy::ServerProxy(std::string host, uint16_t port) : ServerProxy(std::move(host), port, TcpPeer::Create()) {}

ServerProxy::ServerProxy(std::string host, uint16_t port, std::shared_ptr<IPeer> peer)
    : peer(std::move(peer)), host(std::move(host)), port(port), _shared(std::make_shared<Shared>()) {
    // Done in the constructor, before anyone can call Connect through this proxy, so its first
    // event is not missed. `_shared` has to exist by now because the handlers take weak pointers
    // to it.
    SubscribePeer();
}

ServerProxy::~ServerProxy() {
    // A proxy that is dropped while its socket is open closes it; nothing of it reaches
    // the game any more.
    peer->OnConnect.Clear();
    peer->OnConnectFailed.Clear();
    peer->OnDisconnect.Clear();
    peer->SetEventHandler(nullptr);
    if (!peer->IsClosed()) {
        peer->Disconnect();
    }
}

void ServerProxy::SubscribePeer() {
    std::weak_ptr<Shared> weak = _shared;
    // Each event sets the flag at once and queues the proxy's event only when the
    // proxy event has listeners at this moment.
    auto relay = [weak](bool connected, PeerEvent<> Shared::*event) {
        auto shared = weak.lock();
        if (!shared) {
            return;
        }
        shared->isConnected = connected;
        if ((shared.get()->*event).HasListeners()) {
            // Captures the weak pointer on purpose: a strong one would sit in the list of the very
            // block it points to and keep that block alive.
            shared->Append([weak, event] {
                if (auto s = weak.lock()) {
                    ((*s).*event).Invoke();
                }
            });
        }
    };
    peer->OnConnect.Add([relay] { relay(true, &Shared::onConnected); });
    peer->OnConnectFailed.Add([relay] { relay(false, &Shared::onConnectionFailed); });
    peer->OnDisconnect.Add([relay] { relay(false, &Shared::onDisconnected); });
    // Every frame that is no awaited reply is decoded (a payload that does not decode
    // closes the connection); events go to the handlers of their type, the rest is dropped.
    peer->SetEventHandler([weak](int32_t id, const uint8_t* data, size_t size) {
        std::shared_ptr<Pelmora::Models::Message> message =
            Pelmora::Models::Message::Deserialize(std::span<const uint8_t>(data, size));
        auto shared = weak.lock();
        if (id < 0 || !message || !shared) {
            return;
        }
        // The matching handlers are copied out under the handler lock and queued after it is
        // released, so Append takes the list lock without the other one held. A handler
        // unsubscribed after this point still runs for this message.
        std::vector<std::function<void(const Pelmora::Models::Message&)>> handlers;
        {
            std::lock_guard guard(shared->eventHandlers.lock);
            for (auto& e : shared->eventHandlers.entries) {
                if (e.key == message->UnionKey()) {
                    handlers.push_back(e.handler);
                }
            }
        }
        for (auto& h : handlers) {
            shared->Append([h, message] { h(*message); });
        }
    });
}

// `key` is compared with the message's union key. The same key may be registered several times;
// each registration has its own id, which Unsubscribe needs.
int ServerProxy::AddEventHandler(int32_t key, std::function<void(const Pelmora::Models::Message&)> handler) {
    std::lock_guard guard(_shared->eventHandlers.lock);
    int id = ++_shared->eventHandlers.nextId;
    _shared->eventHandlers.entries.push_back({id, key, std::move(handler)});
    return id;
}

void ServerProxy::Unsubscribe(int id) {
    std::lock_guard guard(_shared->eventHandlers.lock);
    std::erase_if(_shared->eventHandlers.entries, [id](const EventHandlers::Entry& e) { return e.id == id; });
}

// Gives the bare type name: "Pelmora::Models::PingRequest" becomes "PingRequest". If demangling
// fails, the name from type_info is used.
std::string ServerProxy::TypeNameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // The demangler allocates with malloc, so the buffer is freed by hand, after `name` has copied
    // it. Freeing null after a failure does nothing.
    std::free(demangled);
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Returns null when decoding gives null and throws when the message is of another type than
// expected. The key comparison matters because ServerConnection::Send downcasts replies with
// static_cast, which checks nothing at run time.
std::shared_ptr<Pelmora::Models::Message> ServerProxy::DecodeReply(const uint8_t* data, size_t size,
                                                                   int32_t expectedKey,
                                                                   const std::string& expectedTypeName) {
    std::shared_ptr<Pelmora::Models::Message> message =
        Pelmora::Models::Message::Deserialize(std::span<const uint8_t>(data, size));
    if (message && message->UnionKey() != expectedKey) {
        const Pelmora::Models::Message& received = *message;
        throw InvalidCastException("Unable to cast object of type '" + TypeNameOf(typeid(received)) +
                                   "' to type '" + expectedTypeName + "'.");
    }
    return message;
}

void ServerProxy::Connect() {
    peer->Connect(host, port, NetworkSettings::Current().connectTimeoutMs);
}

void ServerProxy::Disconnect() { peer->Disconnect(); }

// Uses the same list as events and replies, so posted work keeps its place among them.
void ServerProxy::Post(Callback callback) { _shared->Append(std::move(callback)); }

// Callbacks that Update has already taken out to run are not counted.
size_t ServerProxy::WaitingCallbackCount() const {
    std::lock_guard guard(_shared->lock);
    return _shared->mainThreadCallbacks.size();
}

// `onReply` runs inside the peer's callback and sees the raw bytes; only the work it returns waits
// for Update. An empty result queues nothing. If the proxy is gone, `onReply` still runs but its
// work is dropped.
void ServerProxy::SendRawRequest(const std::vector<uint8_t>& payload, RawReply onReply) {
    std::weak_ptr<Shared> weak = _shared;
    peer->Request(payload, [weak, onReply = std::move(onReply)](const uint8_t* data, size_t size) {
        Callback work = onReply(data, size);
        if (!work) {
            return;
        }
        if (auto shared = weak.lock()) {
            shared->Append(std::move(work));
        }
    });
}

void ServerProxy::Update() {
    // The list is swapped out under its lock and run without it, so a callback may
    // append (a disconnect it causes) or send without any lock held; what it appends
    // runs in this same pass.
    auto shared = _shared;
    // Ends only when a pass finds the list empty, so a callback that posts itself again each time
    // would keep Update from returning.
    for (;;) {
        std::vector<Callback> batch;
        {
            std::lock_guard guard(shared->lock);
            batch.swap(shared->mainThreadCallbacks);
        }
        if (batch.empty()) {
            return;
        }
        for (auto& callback : batch) {
            // Caught per callback, so that one failing handler doesn't take the rest of the batch
            // with it; those callbacks are already out of the list and would be lost.
            try {
                callback();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string(LogCallbackFailed) + e.what());
            }
        }
    }
}
