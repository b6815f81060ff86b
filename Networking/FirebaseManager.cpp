/*
 * Carries the device's push token from the messaging service to the game server. Initialize adds
 * the receivers once the dependency check succeeds, OnTokenReceived keeps the newest token, and
 * SendFirebasePushNotificationTokenToServer sends it and clears it when the server's reply comes.
 * The token and the started flag are shared between threads, so each access takes the lock, which
 * is released before any call to the service or the connection.
 */
#include "Networking/FirebaseManager.h"

#include "Models/SetFirebaseTokenRequest.h"
#include "Models/SetFirebaseTokenResponse.h"
#include "Networking/ServerManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/IPushMessaging.h"

namespace {
constexpr const char* DependenciesError = "Could not resolve all Firebase dependencies: ";
constexpr const char* TokenArrived = "Received a push registration token of ";
constexpr const char* SendingLog = "Sending PushNotification Registration...";
constexpr const char* RegisteredLog = "Successfully registered device for push notifications.";
constexpr const char* SubscribedLog = "Subscribed for topic in firebase: ";
constexpr const char* UnsubscribedLog = "Unsubscribed for topic in firebase: ";
constexpr const char* ErrorPrefix = "FirebaseManager ";
} // namespace

void FirebaseManager::Initialize() {
    {
        std::lock_guard lock(_mutex);
        if (_isInitialized) {
            return;
        }
        // Set before the check has completed, so a second call in the meantime returns early and
        // the receivers are not added twice. The flag stays set when the check fails; ResetStatics
        // clears it.
        _isInitialized = true;
    }
    using Status = platform::IPushMessaging::DependencyStatus;
    // The completion runs on the service's thread, which the service outlives.
    platform::IPushMessaging* messaging = &platform::PushMessaging::Current();
    messaging->CheckAndFixDependencies([messaging](Status status) {
        if (status != Status::Available) {
            engine::Log::Error(std::string(DependenciesError) + platform::DependencyStatusName(status));
            return;
        }
        messaging->AddTokenReceived([](const std::string& token) { OnTokenReceived(token); });
        messaging->AddMessageReceived([](const std::string& message) { OnMessageReceived(message); });
    });
}

void FirebaseManager::OnTokenReceived(const std::string& token) {
    {
        std::lock_guard lock(_mutex);
        _token = token;
    }
    // The token itself is a credential of this device: only its length is logged.
    engine::Log::Info(std::string(TokenArrived) + std::to_string(token.size()) + " characters");
}

void FirebaseManager::OnMessageReceived(const std::string&) {}

void FirebaseManager::SendFirebasePushNotificationTokenToServer() {
    std::string token;
    {
        std::lock_guard lock(_mutex);
        // An empty token counts as none. The token is copied so that the lock is free again before
        // Send: the reply handler takes the same mutex, which is not recursive.
        if (!_token || _token->empty()) {
            return;
        }
        token = *_token;
    }
    auto connection = ServerManager::Connection;
    // Without a connection the token stays stored, so a later call can still send it.
    if (!connection) {
        return;
    }
    engine::Log::Info(SendingLog);
    Pelmora::Models::SetFirebaseTokenRequest request;
    request.FirebaseToken = token;
    connection->Send<Pelmora::Models::SetFirebaseTokenRequest, Pelmora::Models::SetFirebaseTokenResponse>(
        request, [token](const Pelmora::Models::SetFirebaseTokenResponse&) {
            engine::Log::Info(RegisteredLog);
            // Only the token that was registered is forgotten: a newer one that arrived
            // meanwhile waits for the next visit.
            std::lock_guard lock(_mutex);
            if (_token == token) {
                _token.reset();
            }
        });
}

void FirebaseManager::SubscribeTopic(const std::string& topic) {
    // An exception from the service is logged and goes no further, so the caller cannot tell
    // failure from success. The success line is logged only if the call returned normally.
    try {
        platform::PushMessaging::Current().SubscribeTopic(topic);
        engine::Log::Info(std::string(SubscribedLog) + topic);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(ErrorPrefix) + e.what());
    }
}

void FirebaseManager::UnsubscribeTopic(const std::string& topic) {
    try {
        platform::PushMessaging::Current().UnsubscribeTopic(topic);
        engine::Log::Info(std::string(UnsubscribedLog) + topic);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(ErrorPrefix) + e.what());
    }
}

std::optional<std::string> FirebaseManager::PendingToken() {
    std::lock_guard lock(_mutex);
    return _token;
}

void FirebaseManager::ResetStatics() {
    // The service goes first, with its threads: no token of this process lands afterwards.
    platform::PushMessaging::Reset();
    // Taken only after the service's reset: holding it earlier could block a token handler that
    // one of the service's threads still has to finish.
    std::lock_guard lock(_mutex);
    _token.reset();
    _isInitialized = false;
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    FirebaseManager::ResetStatics();
}};
} // namespace
