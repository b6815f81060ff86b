/*
 * Delivers push tokens and dependency answers on threads of its own and keeps a record of topic
 * calls. Handlers and settings are guarded by one mutex, but callbacks run outside it, so they may
 * call back into the object. Every delivery goes through Spawn, which keeps the thread until
 * WaitForDeliveries or the destructor joins it. The service in use is created when first asked
 * for.
 */
#include <random>
#include <stdexcept>

#include "engine/Runtime.h"
#include "platform/IPushMessaging.h"

namespace platform {

const char* DependencyStatusName(IPushMessaging::DependencyStatus status) {
    using S = IPushMessaging::DependencyStatus;
    switch (status) {
    case S::Available: return "Available";
    case S::UnavailableDisabled: return "UnavailableDisabled";
    case S::UnavailableInvalid: return "UnavailableInvalid";
    case S::UnavailableMissing: return "UnavailableMissing";
    case S::UnavailablePermission: return "UnavailablePermission";
    case S::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case S::UnavailableUpdating: return "UnavailableUpdating";
    case S::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new enumerator has no name here.
    return "UnavailableOther";
}

namespace {
std::string NewDeviceToken() {
    std::random_device random;
    static constexpr char Hex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 64; ++i) token += Hex[random() % 16];
    return token;
}
} // namespace

// An empty token asks for a random one of 64 hex digits. It is fixed here, and each newly added
// token handler receives it.
LocalPushMessaging::LocalPushMessaging(std::string deviceToken)
    : _deviceToken(deviceToken.empty() ? NewDeviceToken() : std::move(deviceToken)) {}

LocalPushMessaging::~LocalPushMessaging() {
    // A delivery may start another (the dependency check adds the token handler): join
    // until none is left.
    while (true) {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(_mutex);
            // The threads are taken out under the lock but joined without it. A delivery that
            // calls Spawn needs the lock, so joining while holding it would deadlock.
            threads.swap(_threads);
        }
        if (threads.empty()) {
            return;
        }
        for (auto& thread : threads) {
            if (thread.joinable()) thread.join();
        }
    }
}

// Takes the lock itself, so callers must have released it. The work must not let an exception
// escape, as that would end the process through std::terminate.
void LocalPushMessaging::Spawn(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _threads.emplace_back(std::move(work));
}

void LocalPushMessaging::ScriptStatus(DependencyStatus status) {
    std::lock_guard lock(_mutex);
    _status = status;
}

// The message makes both subscribing and unsubscribing throw; an empty one lets them succeed
// again.
void LocalPushMessaging::FailSubscriptionsWith(std::string message) {
    std::lock_guard lock(_mutex);
    _subscriptionFailure = std::move(message);
}

void LocalPushMessaging::CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) {
    DependencyStatus status;
    {
        std::lock_guard lock(_mutex);
        // Read at the time of the call, so a later ScriptStatus does not change an answer already
        // on its way.
        status = _status;
    }
    Spawn([completion = std::move(completion), status] { completion(status); });
}

void LocalPushMessaging::AddTokenReceived(TokenHandler handler) {
    {
        std::lock_guard lock(_mutex);
        // Stored as a copy, because the handler itself is moved into the first delivery below.
        // That delivery and a DeliverToken soon after run on separate threads, so their order is
        // not fixed.
        _tokenHandlers.push_back(handler);
    }
    // The device's token reaches a new handler as the service starts delivering.
    std::string token = _deviceToken;
    Spawn([handler = std::move(handler), token] { handler(token); });
}

void LocalPushMessaging::AddMessageReceived(MessageHandler handler) {
    std::lock_guard lock(_mutex);
    _messageHandlers.push_back(std::move(handler));
}

void LocalPushMessaging::DeliverToken(const std::string& token) {
    std::vector<TokenHandler> handlers;
    {
        std::lock_guard lock(_mutex);
        // Works on a copy, so a handler may add another while the delivery runs; the new one is
        // not part of this round. One thread calls them all, in the order they were added.
        handlers = _tokenHandlers;
    }
    Spawn([handlers = std::move(handlers), token] {
        for (const auto& handler : handlers) handler(token);
    });
}

// Returns true at the first round that finds nothing to join, and false after 100 rounds that each
// found work, which bounds deliveries that keep starting others. A handler must not call it, since
// it could try to join its own thread.
bool LocalPushMessaging::WaitForDeliveries() {
    // Joins what has been started; work started by a delivery is joined in the next round.
    for (int round = 0; round < 100; ++round) {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(_mutex);
            threads.swap(_threads);
        }
        if (threads.empty()) return true;
        for (auto& thread : threads) {
            if (thread.joinable()) thread.join();
        }
    }
    return false;
}

// A failure throws before the topic is recorded. The list is a log of calls: repeats stay, and
// unsubscribing adds to the other list without removing anything here.
void LocalPushMessaging::SubscribeTopic(const std::string& topic) {
    std::lock_guard lock(_mutex);
    if (!_subscriptionFailure.empty()) throw std::runtime_error(_subscriptionFailure);
    _subscribed.push_back(topic);
}

void LocalPushMessaging::UnsubscribeTopic(const std::string& topic) {
    std::lock_guard lock(_mutex);
    if (!_subscriptionFailure.empty()) throw std::runtime_error(_subscriptionFailure);
    _unsubscribed.push_back(topic);
}

std::vector<std::string> LocalPushMessaging::SubscribedTopics() const {
    std::lock_guard lock(_mutex);
    return _subscribed;
}

std::vector<std::string> LocalPushMessaging::UnsubscribedTopics() const {
    std::lock_guard lock(_mutex);
    return _unsubscribed;
}

namespace {
std::shared_ptr<IPushMessaging>& Installed() {
    static std::shared_ptr<IPushMessaging> messaging;
    return messaging;
}
} // namespace

IPushMessaging& PushMessaging::Current() {
    auto& messaging = Installed();
    if (!messaging) {
        messaging = std::make_shared<LocalPushMessaging>();
    }
    return *messaging;
}
void PushMessaging::Set(std::shared_ptr<IPushMessaging> messaging) { Installed() = std::move(messaging); }
// Dropping the last reference runs the destructor, so this can wait for deliveries in progress.
void PushMessaging::Reset() { Installed().reset(); }

} // namespace platform

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    platform::PushMessaging::Reset();
}};
} // namespace
