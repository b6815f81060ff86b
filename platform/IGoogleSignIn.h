#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct GoogleSignInConfiguration {
    std::string WebClientId;
    bool RequestEmail = false;
    bool RequestIdToken = false;
    bool UseGameSignIn = false;
};

// How an interactive sign-in ended.
struct GoogleSignInOutcome {
    enum class Status { Succeeded, Cancelled, Failed, Faulted };
    Status status = Status::Cancelled;
    std::string email;         // Succeeded
    std::string idToken;       // Succeeded; the game never keeps or sends it
    std::string statusName;    // Failed: the sign-in status code's name
    std::string innerMessage;  // Failed: the first inner error's message, or empty
    std::string faultText;     // Faulted: an error without a status
};

// Google Sign-In. `SignIn`'s completion may run on any thread; the caller hands it to the
// main thread itself. Sign-out is immediate.
class IGoogleSignIn {
public:
    using Completion = std::function<void(GoogleSignInOutcome)>;
    virtual ~IGoogleSignIn() = default;
    virtual void Configure(const GoogleSignInConfiguration& configuration) = 0;
    virtual void SignIn(Completion completion) = 0;
    virtual void SignOut() = 0;
};

// The stand-in: a list of accounts on this device. Each sign-in either takes the next
// scripted outcome (tests), delivered on a thread of its own, or asks the installed account
// picker (the window's card), or, with neither, ends as cancelled. It records the
// configuration, the sign-ins and the sign-outs.
class LocalGoogleSignIn : public IGoogleSignIn {
public:
    // Shows the accounts; the picker calls `picked` with one of them or `cancelled`.
    using Picker = std::function<void(const std::vector<std::string>& accounts,
                                      std::function<void(const std::string&)> picked, std::function<void()> cancelled)>;

    explicit LocalGoogleSignIn(std::vector<std::string> accounts = {});
    ~LocalGoogleSignIn() override;

    void Configure(const GoogleSignInConfiguration& configuration) override;
    void SignIn(Completion completion) override;
    void SignOut() override;

    void Script(GoogleSignInOutcome outcome);
    void SetPicker(Picker picker);
    const std::vector<std::string>& Accounts() const { return _accounts; }

    GoogleSignInConfiguration Configuration() const;
    int SignInCount() const;
    int SignOutCount() const;
    // Waits (real time, bounded) until every scripted outcome has been delivered.
    bool WaitForDeliveries() const;

private:
    std::vector<std::string> _accounts;
    mutable std::mutex _mutex;
    GoogleSignInConfiguration _configuration;
    std::deque<GoogleSignInOutcome> _script;
    Picker _picker;
    int _signIns = 0;
    int _signOuts = 0;
    std::vector<std::thread> _threads;
};

// The sign-in in use: a LocalGoogleSignIn with the accounts of the environment variable
// PELMORA_GOOGLE_ACCOUNTS (comma-separated), or two sample accounts, unless a test
// installed another.
class GoogleSignIn {
public:
    static IGoogleSignIn& Current();
    // The default stand-in (null when a test installed something else).
    static LocalGoogleSignIn* Local();
    static void Set(std::shared_ptr<IGoogleSignIn> signIn);
    static void Reset();
};

} // namespace platform
