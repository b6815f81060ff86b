/*
 * Runs two flows on top of one Google sign-in: linking an address to the current account, and
 * recovering the account that an address belongs to. Either button checks the server connection,
 * then hands its next step to SignInWithGoogle, which keeps it in _onSuccess. The sign-in's
 * outcome lands in a slot guarded by a mutex; Update takes it from there, and HandleOutcome ends
 * the Google session and, after a delay, runs the step or shows an error. Dialogs go through the
 * shared prompts pointer, and while it is null the message key is logged instead.
 */
#include "Networking/GoogleManager.h"

#include "Models/GoogleSignInRequest.h"
#include "Models/GoogleSignInResponse.h"
#include "Models/RecoverAccountRequest.h"
#include "Models/RecoverAccountResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "state/PlayerPrefsManager.h"

namespace M = Pelmora::Models;
using Icon = IAccountPrompts::Icon;

namespace {
constexpr const char* SignInTitle = "dialog_popup_GoogleSignIn_title";
constexpr const char* SignInError = "dialog_popup_GoogleSignIn_error_description";
constexpr const char* SignInEmail = "dialog_popup_GoogleSignIn_email_description";
constexpr const char* SignInNoInternet = "dialog_popup_GoogleSignIn_no_internet_description";
constexpr const char* SignInConnected = "dialog_popup_GoogleSignIn_connectedSuccessfully_description";
constexpr const char* SignInAnotherAccount = "dialog_popup_GoogleSignIn_anotherAccountConnected_description";
constexpr const char* RecoverTitle = "dialog_popup_RecoverAccount_title";
constexpr const char* RecoverNoInternet = "dialog_popup_RecoverAccount_no_internet_description";
constexpr const char* RecoverAccountData = "dialog_popup_RecoverAccount_AccountData_description";
constexpr const char* RecoverNoAccount = "dialog_popup_RecoverAccount_NoAccountFound_description";
constexpr const char* RecoverCurrentAccount = "dialog_popup_RecoverAccount_CurrentAccount_description";

constexpr const char* LogError = "GoogleSignIn Error";
constexpr const char* LogGotError = "Got Error: ";
constexpr const char* LogUnexpected = "Got Unexpected Exception?!?";
constexpr const char* LogCancelled = "GoogleSignIn User cancelled login";
constexpr const char* LogGotResult = "GoogleSignIn Got Result from Google. Email: ";
constexpr const char* LogNoDialog = "GoogleManager: no dialog to show ";
constexpr const char* LogBusy = "GoogleManager: a Google sign-in is already open";

IAccountPrompts* prompts = nullptr;
} // namespace

void GoogleManager::SetPrompts(IAccountPrompts* current) { prompts = current; }

void GoogleManager::ClearPrompts(IAccountPrompts* current) {
    // Only the current dialog can clear itself: if a newer one has registered before the old one
    // is cleared, the newer one stays.
    if (prompts == current) {
        prompts = nullptr;
    }
}

// Shortens an address for the log: the first character and everything from the first '@' on
// remain, so "abc@host" becomes "a***@host". With no '@', or with one at the start, only the stars
// are returned.
std::string GoogleManager::MaskEmail(const std::string& email) {
    auto at = email.find('@');
    if (at == std::string::npos || at == 0) {
        return "***";
    }
    return email.substr(0, 1) + "***" + email.substr(at);
}

// An empty result means that no address is linked. A failed read gives the same result, so the
// sign-in button then goes on as if nothing were linked.
std::string GoogleManager::Email() {
    try {
        return PlayerPrefsManager::HasKey(EmailKey) ? PlayerPrefsManager::GetString(EmailKey, "") : std::string();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GoogleManager: the stored address cannot be read: ") + e.what());
        return {};
    }
}

void GoogleManager::Awake() { Instance = this; }

void GoogleManager::OnDestroy() {
    // Another manager may have put itself here in its Awake; destroying this one must not clear
    // that reference.
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void GoogleManager::ShowBack(Icon icon, const char* titleKey, const char* messageKey,
                             const std::vector<std::string>& replace) {
    if (!prompts) {
        // Logs the key but not the replacement texts, which can hold the player's full address.
        engine::Log::Info(std::string(LogNoDialog) + messageKey);
        return;
    }
    prompts->ShowWithBackButton(icon, titleKey, messageKey, replace);
}

void GoogleManager::ShowError() { ShowBack(Icon::ZividuVidod, SignInTitle, SignInError); }

void GoogleManager::OnGoogleSignInButtonClick() {
    std::string email = Email();
    // Tested before the connection, so a player with a linked address sees it offline too and no
    // second sign-in starts.
    if (!email.empty()) {
        ShowBack(Icon::ZividuVidod, SignInTitle, SignInEmail, {email});
        return;
    }
    if (!ServerManager::IsConnectedToServer()) {
        ShowBack(Icon::Internet, SignInTitle, SignInNoInternet);
        return;
    }
    SignInWithGoogle([](const std::string& signedInEmail) {
        // This step runs only after the sign-in and the delay, so the connection is fetched anew:
        // the one present at the click may be gone by then.
        auto connection = ServerManager::Connection;
        if (!connection) {
            return;
        }
        M::GoogleSignInRequest request;
        request.Email = signedInEmail;
        connection->Send<M::GoogleSignInRequest, M::GoogleSignInResponse>(
            request, [signedInEmail](const M::GoogleSignInResponse& reply) {
                switch (reply.Result) {
                case M::GoogleSignInResult::OK:
                    // Stored only after the server accepted the link. From then on Email returns
                    // the address and the button shows it instead of signing in.
                    PlayerPrefsManager::SetString(EmailKey, signedInEmail);
                    ShowBack(Icon::ZividuVidod, SignInTitle, SignInConnected);
                    break;
                case M::GoogleSignInResult::AnotherAccountIsConnectedToThisEmail:
                    ShowBack(Icon::ZividuVidod, SignInTitle, SignInAnotherAccount);
                    break;
                default:
                    engine::Log::Error("GoogleManager: unknown link result " +
                                       std::to_string(static_cast<int32_t>(reply.Result)));
                    break;
                }
            });
    });
}

void GoogleManager::OnRecoverAccountButtonClick() {
    // A linked address does not block recovery.
    if (!ServerManager::IsConnectedToServer()) {
        ShowBack(Icon::Internet, RecoverTitle, RecoverNoInternet);
        return;
    }
    SignInWithGoogle([](const std::string& email) { SendRecoverAccount(email, false); });
}

// One recovery can pass through here twice: first with isApproved false, to learn which account
// the address leads to, then with true once the player has agreed to the switch. The reply handler
// captures the flag, because the same reply type answers both requests.
void GoogleManager::SendRecoverAccount(const std::string& email, bool isApproved) {
    auto connection = ServerManager::Connection;
    if (!connection) {
        return;
    }
    M::RecoverAccountRequest request;
    request.Email = email;
    request.IsAccountApprovedByPlayer = isApproved;
    connection->Send<M::RecoverAccountRequest, M::RecoverAccountResponse>(
        request, [email, isApproved](const M::RecoverAccountResponse& reply) {
            if (isApproved) {
                // Only an OK to the approved request switches accounts; passing true selects the
                // old account. Other results of this second pass end here without a dialog.
                if (reply.Result == M::RecoverAccountResult::OK) {
                    AuthenticationManager::SelectAccountAfterAuthentication(true);
                }
                return;
            }
            switch (reply.Result) {
            case M::RecoverAccountResult::OK:
                if (!prompts) {
                    engine::Log::Info(std::string(LogNoDialog) + RecoverAccountData);
                    return;
                }
                // The first reply changes nothing yet: it supplies level, coins and gems, in that
                // order, for the question. Yes sends the approved request, while the handler for
                // No is empty and the current account stays.
                prompts->AskYesNo(
                    Icon::ZividuVidod, [email] { SendRecoverAccount(email, true); }, [] {}, RecoverTitle,
                    RecoverAccountData,
                    {std::to_string(reply.Level), std::to_string(reply.Coin), std::to_string(reply.Gem)});
                break;
            case M::RecoverAccountResult::NoAccountWithThisEmailFound:
                ShowBack(Icon::ZividuVidod, RecoverTitle, RecoverNoAccount);
                break;
            case M::RecoverAccountResult::CurrentAccountIsConnectedToThisEmail:
                ShowBack(Icon::ZividuVidod, RecoverTitle, RecoverCurrentAccount);
                break;
            default:
                engine::Log::Error("GoogleManager: unknown recovery result " +
                                   std::to_string(static_cast<int32_t>(reply.Result)));
                break;
            }
        });
}

void GoogleManager::SignInWithGoogle(std::function<void(const std::string& email)> onSuccess) {
    // _onSuccess holds a single step, so a request made while a sign-in is open is dropped rather
    // than replacing the step of the first. Update lowers the flag when the outcome arrives.
    if (_isSigningIn) {
        engine::Log::Info(LogBusy);
        return;
    }
    _isSigningIn = true;
    _onSuccess = std::move(onSuccess);
    platform::GoogleSignInConfiguration configuration;
    configuration.WebClientId = _webClientId;
    configuration.RequestEmail = true;
    configuration.RequestIdToken = true;
    configuration.UseGameSignIn = false;
    auto& signIn = platform::GoogleSignIn::Current();
    signIn.Configure(configuration);
    // The callback may come after the manager is gone; the weak pointer then fails to lock and the
    // outcome is dropped. Otherwise it only fills the slot, leaving the handling to Update.
    std::weak_ptr<Pending> pending = _pending;
    signIn.SignIn([pending](platform::GoogleSignInOutcome outcome) {
        if (auto slot = pending.lock()) {
            std::lock_guard lock(slot->mutex);
            slot->outcome = std::move(outcome);
        }
    });
}

void GoogleManager::Update() {
    std::optional<platform::GoogleSignInOutcome> outcome;
    {
        // Swapping empties the slot, so an outcome is handled once, and the lock is already
        // released when the handling starts.
        std::lock_guard lock(_pending->mutex);
        outcome.swap(_pending->outcome);
    }
    if (outcome) {
        // The flag and the step are cleared before the outcome is handled, so a new sign-in may
        // begin during the result delay without touching the earlier step, which lives on in the
        // local variable and the delayed action.
        _isSigningIn = false;
        auto onSuccess = std::move(_onSuccess);
        _onSuccess = nullptr;
        HandleOutcome(*outcome, onSuccess);
    }
}

void GoogleManager::HandleOutcome(const platform::GoogleSignInOutcome& outcome,
                                  const std::function<void(const std::string&)>& onSuccess) {
    using Status = platform::GoogleSignInOutcome::Status;
    // Only the address is used further: the Google session ends at once.
    platform::GoogleSignIn::Current().SignOut();
    // The delayed error actions test this reference before using it, since the manager may be gone
    // when the delay ends.
    engine::Ref<GoogleManager> self(this);
    switch (outcome.status) {
    case Status::Failed:
    case Status::Faulted:
        engine::Log::Error(LogError);
        if (outcome.status == Status::Failed) {
            engine::Log::Error(std::string(LogGotError) + outcome.statusName + " " + outcome.innerMessage);
        } else {
            engine::Log::Error(std::string(LogUnexpected) + outcome.faultText);
        }
        StartCoroutine(InvokeActionAfterDelay(ResultDelaySeconds, [self] {
            if (self) self->ShowError();
        }));
        break;
    // The player sees the same error dialog as after a failure; only the log tells the two apart.
    case Status::Cancelled:
        engine::Log::Info(LogCancelled);
        StartCoroutine(InvokeActionAfterDelay(ResultDelaySeconds, [self] {
            if (self) self->ShowError();
        }));
        break;
    case Status::Succeeded: {
        engine::Log::Info(std::string(LogGotResult) + MaskEmail(outcome.email));
        std::string email = outcome.email;
        // Captures copies of the step and the address, because the objects behind both parameters
        // belong to the calling Update and end with it, before the delay is over.
        StartCoroutine(InvokeActionAfterDelay(ResultDelaySeconds, [onSuccess, email] {
            if (onSuccess) onSuccess(email);
        }));
        break;
    }
    }
}

// The action is taken by value so that the coroutine owns it across the wait; a reference would
// point to the caller's temporary, which no longer exists on resumption.
engine::Routine GoogleManager::InvokeActionAfterDelay(float delay, std::function<void()> action) {
    co_await engine::WaitForSeconds{delay};
    if (action) {
        action();
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    GoogleManager::Instance.reset();
    prompts = nullptr;
}};
} // namespace
