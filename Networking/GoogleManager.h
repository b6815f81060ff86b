#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Networking/IAccountPrompts.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/IGoogleSignIn.h"

// The two account buttons: one links the player's account on the server to a Google
// account's e-mail address, the other recovers an account linked before. Google Sign-In only
// tells the address; the server links and looks up. Only an address that a completed sign-in
// returned is ever sent. The sign-in's outcome may arrive on any thread: it is taken over on
// the main thread in the next frame, and what it leads to happens 0.2 s later.
class GoogleManager : public engine::Component {
public:
    static inline engine::Ref<GoogleManager> Instance;
    static constexpr float ResultDelaySeconds = 0.2f;
    static constexpr const char* EmailKey = "Email";

    // The linked address, empty when none is linked.
    static std::string Email();

    void OnGoogleSignInButtonClick();
    void OnRecoverAccountButtonClick();
    void SignInWithGoogle(std::function<void(const std::string& email)> onSuccess);
    void ShowError();
    engine::Routine InvokeActionAfterDelay(float delay, std::function<void()> action);

    // The web client id of the game's Google project (a configured value).
    std::string _webClientId;

    static void SetPrompts(IAccountPrompts* prompts);
    static void ClearPrompts(IAccountPrompts* prompts);  // only if they are current

    // A part of the address, safe for a log: "a***@example.com".
    static std::string MaskEmail(const std::string& email);

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void HandleOutcome(const platform::GoogleSignInOutcome& outcome,
                       const std::function<void(const std::string&)>& onSuccess);
    static void ShowBack(IAccountPrompts::Icon icon, const char* titleKey, const char* messageKey,
                         const std::vector<std::string>& replace = {});
    static void SendRecoverAccount(const std::string& email, bool isApproved);

    // Written by the sign-in's completion (any thread), taken by Update.
    struct Pending {
        std::mutex mutex;
        std::optional<platform::GoogleSignInOutcome> outcome;
    };
    std::shared_ptr<Pending> _pending = std::make_shared<Pending>();
    std::function<void(const std::string&)> _onSuccess;
    bool _isSigningIn = false;
};
