#include "Networking/ServerProxy.h"

#include <exception>

#include "engine/Log.h"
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
    SubscribePeer();
}

ServerProxy::~ServerProxy() {
    // A proxy that is dropped while its socket is open closes it; nothing of it reaches
    // the game any more.
    peer->OnConnect.Clear();
    peer->OnConnectFailed.Clear();
    peer->OnDisconnect.Clear();
    peer->SetEventHandler(nullptr);
    if (auto* tcp = dynamic_cast<TcpPeer*>(peer.get()); tcp && !tcp->IsClosed()) {
        tcp->Disconnect();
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
}

void ServerProxy::Connect() {
    peer->Connect(host, port, NetworkSettings::Current().connectTimeoutMs);
}

void ServerProxy::Disconnect() { peer->Disconnect(); }

void ServerProxy::Post(Callback callback) { _shared->Append(std::move(callback)); }

size_t ServerProxy::WaitingCallbackCount() const {
    std::lock_guard guard(_shared->lock);
    return _shared->mainThreadCallbacks.size();
}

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
            try {
                callback();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string(LogCallbackFailed) + e.what());
            }
        }
    }
}
