#pragma once
#include <mutex>
#include <optional>
#include <string>

// Push messaging: starts the service once the internet is first there, keeps the device's
// push token when the service delivers one, registers it with the game server at the main
// menu's visits, and subscribes the device to the push topic of this build's store.
//
// The service's completions and events run on its own threads; they only store the handlers
// and the token, under the lock. Sending and the reply run on the main thread. A token that
// arrives while an older one is being registered is kept and sent at the next visit.
class FirebaseManager {
public:
    static void Initialize();
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const std::string& message);
    static void SendFirebasePushNotificationTokenToServer();
    static void SubscribeTopic(const std::string& topic);
    static void UnsubscribeTopic(const std::string& topic);

    // The token received and not yet registered, if any (tests).
    static std::optional<std::string> PendingToken();
    static void ResetStatics();

private:
    static inline std::mutex _mutex;
    static inline std::optional<std::string> _token;
    static inline bool _isInitialized = false;
};
