#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Push messaging (Firebase Cloud Messaging on the phone). The dependency check's
// completion and the token and message events run on the service's own threads.
class IPushMessaging {
public:
    enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                                  UnavailablePermission, UnavailableUpdateRequired, UnavailableUpdating,
                                  UnavailableOther };
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& message)>;

    virtual ~IPushMessaging() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) = 0;
    // The event handlers; adding the token handler lets the service deliver the device's token.
    virtual void AddTokenReceived(TokenHandler handler) = 0;
    virtual void AddMessageReceived(MessageHandler handler) = 0;
    // Starts a (un)subscription and returns; throws std::runtime_error when it cannot start.
    virtual void SubscribeTopic(const std::string& topic) = 0;
    virtual void UnsubscribeTopic(const std::string& topic) = 0;
};

const char* DependencyStatusName(IPushMessaging::DependencyStatus status);

// The stand-in: answers the dependency check on a thread of its own with the scripted
// status, and once a token handler is added, delivers this device's token on another
// thread; `DeliverToken` delivers a newer one later (the service renews tokens). It records
// the topics; nothing leaves the process.
class LocalPushMessaging : public IPushMessaging {
public:
    explicit LocalPushMessaging(std::string deviceToken = {});
    ~LocalPushMessaging() override;

    void ScriptStatus(DependencyStatus status);
    void FailSubscriptionsWith(std::string message);  // empty: they start
    // Delivers `token` to the handlers on a thread of its own.
    void DeliverToken(const std::string& token);
    // Waits (real time, bounded) until every delivery so far has run.
    bool WaitForDeliveries();

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) override;
    void AddTokenReceived(TokenHandler handler) override;
    void AddMessageReceived(MessageHandler handler) override;
    void SubscribeTopic(const std::string& topic) override;
    void UnsubscribeTopic(const std::string& topic) override;

    std::vector<std::string> SubscribedTopics() const;
    std::vector<std::string> UnsubscribedTopics() const;
    std::string DeviceToken() const { return _deviceToken; }

private:
    void Spawn(std::function<void()> work);
    std::string _deviceToken;
    mutable std::mutex _mutex;
    DependencyStatus _status = DependencyStatus::Available;
    std::string _subscriptionFailure;
    std::vector<TokenHandler> _tokenHandlers;
    std::vector<MessageHandler> _messageHandlers;
    std::vector<std::string> _subscribed;
    std::vector<std::string> _unsubscribed;
    std::vector<std::thread> _threads;
};

// The service in use: a LocalPushMessaging unless a test installed another.
class PushMessaging {
public:
    static IPushMessaging& Current();
    static void Set(std::shared_ptr<IPushMessaging> messaging);
    static void Reset();
};

} // namespace platform
