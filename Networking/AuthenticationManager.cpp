/*
 * Logs the player in and passes the received account data to the state managers. WaitForConnection
 * starts the first login and Update repeats it on each new connection until one completes; a login
 * checks the location, sends its request and then acts on the result. Three weak pointers remember
 * the connection on which a login was begun, sent and answered, so one connection gets one login.
 * An account choice made before an answered login waits in `_pendingChoice` and goes out after the
 * next reply.
 */
#include "Networking/AuthenticationManager.h"

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/LogMask.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "Models/AuthenticateRequest.h"
#include "Models/AuthenticateResponse.h"
#include "Models/EnumNames.h"
#include "Models/SelectAccountAfterAuthenticationRequest.h"
#include "Networking/FirebaseManager.h"
#include "Networking/LocationChecker.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ServerManager.h"
#include "Networking/ServerTimeManager.h"
#include "Networking/ClientFacts.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayConfigsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "state/OldPelmoraDataManager.h"
#include "state/PlayerPrefsManager.h"
#include "engine/Runtime.h"
#include "platform/IAnalytics.h"

namespace {
using namespace Pelmora::Models;

constexpr const char* LogWaiting = "Waiting until the player is connected to the internet...";
constexpr const char* LogOnline = "We are Online!";
constexpr const char* LogMissingRecord = "AuthenticationManager: the reply lacks ";
constexpr const char* LogBadServerTime = "AuthenticationManager: the server time cannot be read: ";
constexpr const char* LogNoDialog = "AuthenticationManager: no dialog to show ";
constexpr const char* LogStaleCheck =
    "AuthenticationManager: the location check outlived its connection; the new connection sends the login";
constexpr const char* LogLoginAlreadySent = "AuthenticationManager: this connection has had its login";
constexpr const char* LogChoiceWaits =
    "AuthenticationManager: the account choice waits for the login of the live connection";
constexpr const char* Farsi = "Farsi";
constexpr const char* LoadingSceneName = "Loading";
constexpr const char* MainMenuSceneName = "MainMenu";
constexpr const char* PrefPlayerID = "PlayerID";
constexpr const char* PrefLevel = "Level";
constexpr const char* PrefMustFetch = "MustFetchDataFromServer";
constexpr const char* PrefOldData = "OldData";
constexpr const char* PrefEmail = "Email";
constexpr const char* PrefInstagram = "IsFollowedInstagram";
constexpr const char* PrefTelegram = "IsFollowedTelegram";
constexpr const char* PrefTwitter = "IsFollowedTwitter";
// Paid purchases the server has not settled yet and the accepted privacy policy (a choice of this
// device) survive the wipe of the older account's load.
constexpr const char* KeptRawKeys[] = {"zarinpal_pending_purchases", "AcceptedGooglePlayPolicy"};
constexpr const char* RecommendedUpdateTitle = "dialog_popup_recommended_update_title";
constexpr const char* ForceUpdateTitle = "dialog_popup_force_update_title";
constexpr const char* AnotherAccountTitle = "dialog_popup_another_account_title";
constexpr const char* AnotherAccountMessage = "dialog_popup_another_account_message";
constexpr const char* SelectCurrentTitle = "dialog_popup_select_current_account_title";
constexpr const char* SelectCurrentMessage = "dialog_popup_select_current_account_message";

// Gathered anew for each request: Country and the configs version are read as they stand at that
// moment, so the location check has to come before the login is built.
ClientData MakeClientData() {
    ClientData data;
    data.DeviceID = engine::SystemInfo::deviceUniqueIdentifier();
    data.Market = ClientFacts::Market();
    data.AppVersion = engine::Application::version();
    data.Country = LocationChecker::Country;
    data.DeviceName = engine::SystemInfo::deviceName();
    data.DeviceModel = engine::SystemInfo::deviceModel();
    data.DeviceOS = engine::SystemInfo::operatingSystem();
    data.GameplayConfigsVersion = GameplayConfigsManager::GameplayConfigsVersion();
    return data;
}

// Any language other than Farsi gets the English text, and an absent translation gives an empty
// string.
std::string InCurrentLanguage(const LocalizedText& text) {
    const auto& chosen = ClientFacts::CurrentLanguage() == Farsi ? text.Farsi : text.English;
    return chosen.value_or("");
}

// Returns false so that a check can log and fail in one statement.
bool Missing(const char* what) {
    engine::Log::Error(std::string(LogMissingRecord) + what);
    return false;
}

// A reply whose records the handling needs is checked whole before anything changes.
bool CheckPlayerData(const std::optional<PlayerData>& data) {
    if (!data) {
        return Missing("PlayerData");
    }
    return true;
}

// Not owned here: whoever registers through SetPrompts must call ClearPrompts before the object is
// destroyed.
ILoginPrompts* prompts = nullptr;

ServerConnection::SendOptions Guarded() { return {NetworkSettings::Current().replyDeadlineSeconds}; }

// The reply could not be used: the connection is made again and the login sent again.
void GiveUpConnection() {
    // Update logs in again only once ServerManager holds a different connection, because
    // `_loginConnection` still names this one.
    if (auto connection = ServerManager::Connection; connection && !connection->Peer().IsClosed()) {
        connection->Disconnect();
    }
}
} // namespace

void AuthenticationManager::SetPrompts(ILoginPrompts* current) {
    prompts = current;
}

void AuthenticationManager::ClearPrompts(ILoginPrompts* current) {
    // Only the registered object can clear itself, so an old dialog host that goes away after its
    // successor has registered does not remove the successor.
    if (prompts == current) {
        prompts = nullptr;
    }
}

// Returns the login state to that of a fresh process. The registered prompts and the signals'
// subscribers are not touched.
void AuthenticationManager::ResetStatics() {
    _isAuthenticated = false;
    _isForceUpdateRequired = false;
    _isWaitingForPlayerChoice = false;
    _isFirstLoginStarted = false;
    _pendingChoice.reset();
    _loginConnection.reset();
    _loginSentConnection.reset();
    _loginAnsweredConnection.reset();
    ReceivedPlayerData.reset();
    ReceivedGeneralConfigs.reset();
    ReceivedAccount.reset();
    UpdateButtonURL.clear();
}

void AuthenticationManager::Start() { StartCoroutine(WaitForConnection()); }

engine::Routine AuthenticationManager::WaitForConnection() {
    engine::Log::Info(LogWaiting);
    co_await engine::WaitUntil{[] { return ServerManager::IsConnectedToServer(); }};
    engine::Log::Info(LogOnline);
    // Update does nothing until this is set, so the first login starts here and not in both
    // places.
    _isFirstLoginStarted = true;
    Login();
}

void AuthenticationManager::Update() {
    // Until the player is logged in, every new connection sends the login again, unless
    // an update is demanded or a dialog waits for the player's account choice (the
    // answer starts the login on the live connection, and the choice follows its reply).
    if (!_isFirstLoginStarted || _isAuthenticated || _isForceUpdateRequired || _isWaitingForPlayerChoice ||
        !ServerManager::IsConnectedToServer()) {
        return;
    }
    auto connection = ServerManager::Connection;
    // Update runs repeatedly, so a login already begun on this connection must not begin again. A
    // destroyed connection locks to null and therefore never equals the live one.
    if (connection && connection != _loginConnection.lock()) {
        Login();
    }
}

void AuthenticationManager::Login() {
    // Recorded before the location check, which may finish later; otherwise Update would start
    // another login in the meantime.
    _loginConnection = ServerManager::Connection;
    CheckLocation();
    // Every login subscribes to the push topic of this build's store again.
    FirebaseManager::SubscribeTopic(EnumName(ClientFacts::Market()));
}

void AuthenticationManager::CheckLocation() {
    // Held weakly, so a slow location check does not keep a dropped connection alive.
    std::weak_ptr<ServerConnection> forConnection = ServerManager::Connection;
    auto proceed = [forConnection] {
        // A check whose connection was replaced meanwhile sends nothing: the new
        // connection runs its own check and sends its own login.
        auto connection = forConnection.lock();
        if (!connection || connection != ServerManager::Connection) {
            engine::Log::Info(LogStaleCheck);
            return;
        }
        ClientFacts::SetLanguage(Farsi);
        StartAuthenticationProcess();
    };
    // Both callbacks are the same, so the login goes ahead whichever one the checker calls, and at
    // once when there is no checker.
    if (_locationChecker) {
        _locationChecker->GetPlayerLocation(proceed, proceed);
    } else {
        proceed();
    }
}

void AuthenticationManager::StartAuthenticationProcess() {
    auto connection = ServerManager::Connection;
    if (!connection) {
        return;
    }
    // However often this is reached, one connection sends one login request.
    if (connection == _loginSentConnection.lock()) {
        engine::Log::Info(LogLoginAlreadySent);
        return;
    }
    _loginSentConnection = connection;
    // The reply handler gets a weak pointer, since a strong one could keep the connection alive
    // through its own pending handler.
    std::weak_ptr<ServerConnection> sentOn = connection;
    auto started = engine::Clock::LocalNow();
    AuthenticateRequest request;
    // A stored PlayerID of 0 counts as no account, just like a missing key.
    request.IsFirstAuthentication =
        !PlayerPrefsManager::HasKey(PrefPlayerID) || PlayerPrefsManager::GetInt(PrefPlayerID, 0) == 0;
    request.HasOfflineData = GameplayActionsManager::HasAnyGameplayActions();
    request.ClientData = MakeClientData();
    request.OldPelmoraPlayerData = OldPelmoraDataManager::OldPelmoraPlayerData();
    connection->Send<AuthenticateRequest, AuthenticateResponse>(
        request,
        [started, sentOn](const AuthenticateResponse& reply) {
            // Everything the handling needs is checked before any state changes.
            if (!reply.ServerCurrentDateTimeString) {
                Missing("ServerCurrentDateTimeString");
                GiveUpConnection();
                return;
            }
            // A trial conversion whose result is dropped: unreadable text is caught here, before
            // Initialize and the other state changes below.
            try {
                ServerTimeManager::ConvertStringToDateTime(*reply.ServerCurrentDateTimeString);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string(LogBadServerTime) + e.what());
                GiveUpConnection();
                return;
            }
            if (!reply.GeneralConfigs) {
                Missing("GeneralConfigs");
                GiveUpConnection();
                return;
            }
            // The update texts are required only where they will be shown. A reply that found
            // another account passes without them, even if a newer version exists.
            bool needsMessages = reply.Result == AuthenticateResponseResult::ForceUpdate ||
                                 (reply.Result == AuthenticateResponseResult::OK && reply.IsNewerVersionAvailable);
            if (needsMessages && !reply.VersionCheckMessages) {
                Missing("VersionCheckMessages");
                GiveUpConnection();
                return;
            }
            if (reply.Result == AuthenticateResponseResult::OK && !CheckPlayerData(reply.PlayerData)) {
                GiveUpConnection();
                return;
            }

            // The second argument is the whole time from just before the request was built until
            // now, not half the round trip.
            ServerTimeManager::Initialize(*reply.ServerCurrentDateTimeString, engine::Clock::LocalNow() - started);
            ReceivedGeneralConfigs = reply.GeneralConfigs;
            // Raised for every reply that passed the checks, including a forced update or a found
            // account, so it does not mean that the player is logged in.
            LoginAnswered().Raise(*reply.GeneralConfigs);
            UpdateButtonURL = reply.UpdateButtonURL.value_or("");
            // Must come before the switch: the found-account case can send a choice immediately,
            // and SelectAccountAfterAuthentication would park it as pending if this connection
            // were not yet marked as answered.
            _loginAnsweredConnection = sentOn;
            // The player answered a dialog of an earlier connection: this login was only
            // the way in for that answer, which goes now (unless an update is demanded).
            if (_pendingChoice && reply.Result != AuthenticateResponseResult::ForceUpdate) {
                // Copied and cleared before sending, so one answer goes out once and later logins
                // are handled normally.
                bool choice = *_pendingChoice;
                _pendingChoice.reset();
                SendAccountChoice(choice);
                // The login's own result is skipped, even when it is OK, because the reply to the
                // choice brings the player data.
                return;
            }
            switch (reply.Result) {
            case AuthenticateResponseResult::OK:
                if (reply.IsNewerVersionAvailable) {
                    std::string message = InCurrentLanguage(reply.VersionCheckMessages->RecommendedUpdateMessage.value_or(LocalizedText{}));
                    if (prompts) {
                        prompts->ShowRecommendedUpdate(RecommendedUpdateTitle, message);
                    } else {
                        engine::Log::Info(std::string(LogNoDialog) + RecommendedUpdateTitle);
                    }
                }
                SetPlayerData(*reply.PlayerData);
                // The login is complete only when this callback runs. If the connection is
                // replaced before that, Update sends the login again.
                GameplayActionsManager::ProcessGameplayActions([] { _isAuthenticated = true; });
                break;
            case AuthenticateResponseResult::FoundAnotherAccountWithThisDeviceID:
                OnAnotherAccountWithThisDeviceIDFound(reply.RepetitiveAccountLevel);
                break;
            case AuthenticateResponseResult::ForceUpdate: {
                // Blocks further logins from Update until ResetStatics clears it, and a saved
                // account choice is dropped with it.
                _isForceUpdateRequired = true;
                _pendingChoice.reset();
                std::string message = InCurrentLanguage(reply.VersionCheckMessages->ForceUpdateMessage.value_or(LocalizedText{}));
                if (prompts) {
                    prompts->ShowForceUpdate(ForceUpdateTitle, message);
                } else {
                    engine::Log::Info(std::string(LogNoDialog) + ForceUpdateTitle);
                }
                break;
            }
            default:
                // No retry happens on this connection; the next login comes with a new one.
                engine::Log::Error("AuthenticationManager: unknown login result " +
                                   std::to_string(static_cast<int32_t>(reply.Result)));
                break;
            }
        },
        {}, Guarded());
}

// Asks in two steps: accepting the first question takes the older account, while declining it asks
// to confirm the current one. Declining that calls this method again, so the questions alternate
// until one is accepted. If "MustFetchDataFromServer" is set, the older account is taken without
// asking.
void AuthenticationManager::OnAnotherAccountWithThisDeviceIDFound(int32_t oldAccountLevel) {
    if (engine::PlayerPrefs::HasKey(PrefMustFetch)) {
        SelectAccountAfterAuthentication(true);
        return;
    }
    if (!prompts) {
        engine::Log::Info(std::string(LogNoDialog) + AnotherAccountTitle);
        return;
    }
    // Keeps Update from starting a login behind the open dialog when the connection changes.
    _isWaitingForPlayerChoice = true;
    // With no saved level the current account shows as level 1, so an older account at level 12
    // gives the arguments "1" and "12", in that order.
    int32_t level = PlayerPrefsManager::HasKey(PrefLevel) ? PlayerPrefsManager::GetInt(PrefLevel, 1) : 1;
    prompts->Ask(
        ILoginPrompts::Question::AnotherAccount, [] { SelectAccountAfterAuthentication(true); },
        [oldAccountLevel] {
            // Checked again because the dialog host may have been cleared between the two
            // questions.
            if (!prompts) {
                engine::Log::Info(std::string(LogNoDialog) + SelectCurrentTitle);
                return;
            }
            prompts->Ask(
                ILoginPrompts::Question::SelectCurrentAccount, [] { SelectAccountAfterAuthentication(false); },
                [oldAccountLevel] { OnAnotherAccountWithThisDeviceIDFound(oldAccountLevel); }, SelectCurrentTitle,
                SelectCurrentMessage, {});
        },
        AnotherAccountTitle, AnotherAccountMessage, {std::to_string(level), std::to_string(oldAccountLevel)});
}

void AuthenticationManager::OnGameplayActionsRejected() {
    // Only a dialog can send that choice (the shell's dialog listens for the rejection);
    // without one a later login finds the account again (and takes it at once,
    // "MustFetchDataFromServer" being set).
    if (!_isAuthenticated && GameplayActionsManager::ActionsRejected().subscriberCount() > 0) {
        // SelectAccountAfterAuthentication clears this again when the player's answer arrives.
        _isWaitingForPlayerChoice = true;
    }
}

void AuthenticationManager::SelectAccountAfterAuthentication(bool isOldAccountSelected) {
    // Cleared first, so that Update can log in on a connection that was replaced while the dialog
    // was open.
    _isWaitingForPlayerChoice = false;
    if (isOldAccountSelected) {
        // Done before any request is built, because MakeClientData reports the configs version
        // held at that time.
        GameplayConfigsManager::RemoveAll();
    }
    // Before the login is complete, a choice goes only on a standing connection whose
    // login has been answered; otherwise it waits for the login of the next one.
    if (!_isAuthenticated && (!ServerManager::IsConnectedToServer() ||
                              ServerManager::Connection != _loginAnsweredConnection.lock())) {
        // A single slot: a later answer replaces one still waiting.
        _pendingChoice = isOldAccountSelected;
        engine::Log::Info(LogChoiceWaits);
        return;
    }
    SendAccountChoice(isOldAccountSelected);
}

void AuthenticationManager::SendAccountChoice(bool isOldAccountSelected) {
    auto connection = ServerManager::Connection;
    if (!connection) {
        return;
    }
    SelectAccountAfterAuthenticationRequest request;
    request.IsOldAccountSelected = isOldAccountSelected;
    request.HasOfflineData = GameplayActionsManager::HasAnyGameplayActions();
    request.ClientData = MakeClientData();
    connection->Send<SelectAccountAfterAuthenticationRequest, SelectAccountAfterAuthenticationResponse>(
        request,
        [isOldAccountSelected](const SelectAccountAfterAuthenticationResponse& reply) {
            // Checked before the branch, so an incomplete reply never reaches the wipe below.
            if (!CheckPlayerData(reply.PlayerData)) {
                GiveUpConnection();
                return;
            }
            // Keeping the current account leaves local progress in place: only the player data is
            // taken, then the stored actions are processed as in a normal login.
            if (!isOldAccountSelected) {
                SetPlayerData(*reply.PlayerData);
                GameplayActionsManager::ProcessGameplayActions([] { _isAuthenticated = true; });
                return;
            }
            {
                // The hand-over to the older account is one commit: a kill leaves this
                // device's account or the server's one, never a mix.
                engine::PlayerPrefsBatch batch;
                // Actions stored on this device belong to the account being left, so they must not
                // remain for the older one.
                GameplayActionsManager::RemoveAll();
                GameplayConfigsManager::RemoveAll();
                // The kept texts have to be read before DeleteAll and written back after it;
                // either step on the wrong side would lose them.
                std::vector<std::pair<std::string, std::string>> kept;
                for (const char* key : KeptRawKeys) {
                    if (engine::PlayerPrefs::HasKey(key)) {
                        kept.emplace_back(key, engine::PlayerPrefs::GetString(key));
                    }
                }
                engine::PlayerPrefs::DeleteAll();
                for (const auto& [key, text] : kept) {
                    PlayerPrefsManager::SetRawText(key, text);
                }
                // Everything from here on writes the older account's values, so it must follow
                // DeleteAll or be wiped with the rest.
                SetPlayerData(*reply.PlayerData);
                GeneralResourcesManager::Initialize(reply.Coin, reply.Gem);
                LevelUpManager::Initialize(reply.Level, reply.XP);
                // After the wipe a missing or empty email leaves the key unset.
                if (reply.Email && !reply.Email->empty()) {
                    PlayerPrefsManager::SetString(PrefEmail, *reply.Email);
                }
                PlayerPrefsManager::SetString(PrefInstagram, reply.IsFollowedInstagram ? "true" : "false");
                PlayerPrefsManager::SetString(PrefTelegram, reply.IsFollowedTelegram ? "true" : "false");
                PlayerPrefsManager::SetString(PrefTwitter, reply.IsFollowedTwitter ? "true" : "false");
                // The profile (username, avatar) reads them here until it has its own store.
                ReceivedAccount = reply;
                if (reply.GameplayProgress) {
                    GameplayProgressManager::Initialize(*reply.GameplayProgress);
                }
            }
            // Set directly, unlike in the other branch: the stored actions were removed above, so
            // there are none to process first.
            _isAuthenticated = true;
            // The data now comes from the server, so a catch-up after a reconnect is done too.
            if (ServerManager::State() == ServerManager::ServerConnectionState::IsConnecting) {
                ServerManager::MarkConnected();
            }
            // While the loading scene is active no scene change is started here; from any other
            // scene the main menu is loaded afresh over the replaced account.
            auto* active = engine::SceneManager::GetActiveScene();
            if (!active || active->name() != LoadingSceneName) {
                engine::SceneManager::LoadScene(MainMenuSceneName, engine::LoadSceneMode::Single);
            }
        },
        {}, Guarded());
}

engine::Signal<const GeneralConfigs&>& AuthenticationManager::LoginAnswered() {
    // Built on first use, so code that subscribes during static initialisation finds it ready.
    static engine::Signal<const GeneralConfigs&> signal;
    return signal;
}

// Raised by SetPlayerData after ReceivedPlayerData is filled but before the gameplay configs are
// updated, so a listener still sees the earlier configs.
engine::Signal<const PlayerData&>& AuthenticationManager::PlayerDataSet() {
    static engine::Signal<const PlayerData&> signal;
    return signal;
}

void AuthenticationManager::SetPlayerData(const PlayerData& playerData) {
    // Deleted only now that a reply has brought player data; a failed login leaves the key in
    // place.
    PlayerPrefsManager::DeleteKey(PrefOldData);
    // Once a non-zero ID is stored, later logins no longer report themselves as the first.
    PlayerPrefsManager::SetInt(PrefPlayerID, playerData.PlayerID);
    platform::Analytics::Current().SetCustomDimension01(playerData.SplitGroupName.value_or(""));
    platform::Analytics::Current().SetCustomDimension02(EnumName(ClientFacts::Market()));
    // The features that use these read them from here after `IsAuthenticated`.
    ReceivedPlayerData = playerData;
    PlayerDataSet().Raise(playerData);
    GameplayConfigsManager::UpdateGameplayConfigs(playerData.GameplayConfigsVersion,
                                                  playerData.ChangedGameplayConfigs);
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    AuthenticationManager::ResetStatics();
}};
} // namespace
