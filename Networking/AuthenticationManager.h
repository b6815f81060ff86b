#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "Networking/ILoginPrompts.h"
#include "engine/Component.h"
#include "engine/Signal.h"
#include "Models/GeneralConfigs.h"
#include "Models/PlayerData.h"
#include "Models/SelectAccountAfterAuthenticationResponse.h"

class LocationChecker;
class ServerConnection;

// Logs the player in once the server connection stands: the location check, the login
// request, then by its answer the player's data and the queue flush, the choice between
// two accounts, or an update demand. Owns the process-wide `IsAuthenticated`.
class AuthenticationManager : public engine::Component {
public:
    static bool IsAuthenticated() { return _isAuthenticated; }

    static void SelectAccountAfterAuthentication(bool isOldAccountSelected);
    static void SetPlayerData(const Pelmora::Models::PlayerData& playerData);
    void CheckLocation();
    static void StartAuthenticationProcess();
    static void OnAnotherAccountWithThisDeviceIDFound(int32_t oldAccountLevel);
    // The server rejected a batch of gameplay actions. Before the login is complete, the
    // rejection's dialog owes the choice of the server's account (its OK sends it).
    static void OnGameplayActionsRejected();

    // What the login handed out, for the owners that read it later (the ad, reward,
    // leaderboard, social-media and profile features); empty until a login reply came.
    static inline std::optional<Pelmora::Models::PlayerData> ReceivedPlayerData;
    static inline std::optional<Pelmora::Models::GeneralConfigs> ReceivedGeneralConfigs;
    static inline std::optional<Pelmora::Models::SelectAccountAfterAuthenticationResponse> ReceivedAccount;
    // Raised by every login reply once the server time is set, with its general settings
    // (the ad networks start and take their order from them).
    static engine::Signal<const Pelmora::Models::GeneralConfigs&>& LoginAnswered();
    // Raised when the player's server data has been handed out (`ReceivedPlayerData` set).
    static engine::Signal<const Pelmora::Models::PlayerData&>& PlayerDataSet();
    // The address the dialog's Update buttons open; written by every login reply.
    static inline std::string UpdateButtonURL;

    // The dialogs of the login (the shell's dialog registers itself as it wakes; the last to
    // wake is current). Null: none, the login logs instead of asking.
    static void SetPrompts(ILoginPrompts* prompts);
    static void ClearPrompts(ILoginPrompts* prompts);  // only if they are current

    // Back to the state of a new process (tests).
    static void ResetStatics();

    // Set by the scene builder.
    engine::Ref<LocationChecker> _locationChecker;

private:
    void Start() override;
    void Update() override;
    engine::Routine WaitForConnection();
    void Login();
    static void SendAccountChoice(bool isOldAccountSelected);

    static inline bool _isAuthenticated = false;
    static inline bool _isForceUpdateRequired = false;
    // A dialog owes the player's account choice: no new connection sends a login until
    // the player has answered.
    static inline bool _isWaitingForPlayerChoice = false;
    static inline bool _isFirstLoginStarted = false;
    // The server takes a choice only after a login on the same connection. A choice made
    // while the live connection has no answered login waits here for that answer.
    static inline std::optional<bool> _pendingChoice;
    // The connection whose login was started (its location check may still run), the one
    // the login went out on, and the one whose login reply arrived. Each connection
    // carries exactly one login.
    static inline std::weak_ptr<ServerConnection> _loginConnection;
    static inline std::weak_ptr<ServerConnection> _loginSentConnection;
    static inline std::weak_ptr<ServerConnection> _loginAnsweredConnection;
};
