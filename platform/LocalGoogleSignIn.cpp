/*
 * Signs a player in locally, from scripted outcomes or through a picker of accounts, and keeps the
 * process-wide sign-in service. SignIn takes the next scripted outcome if there is one and
 * delivers it on a new thread; otherwise the picker decides, and without a picker the completion
 * gets a default outcome at once. A mutex guards the settings, script and counters. The installed
 * service is made on first use and can be replaced or dropped.
 */
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "engine/Runtime.h"
#include "platform/IGoogleSignIn.h"

namespace platform {

LocalGoogleSignIn::LocalGoogleSignIn(std::vector<std::string> accounts) : _accounts(std::move(accounts)) {}

// Joins the delivery threads, so destruction waits for completions still running.
LocalGoogleSignIn::~LocalGoogleSignIn() {
    for (auto& thread : _threads) {
        if (thread.joinable()) thread.join();
    }
}

void LocalGoogleSignIn::Configure(const GoogleSignInConfiguration& configuration) {
    std::lock_guard lock(_mutex);
    _configuration = configuration;
}

void LocalGoogleSignIn::SignIn(Completion completion) {
    std::unique_lock lock(_mutex);
    ++_signIns;
    if (!_script.empty()) {
        GoogleSignInOutcome outcome = std::move(_script.front());
        _script.pop_front();
        // Like the real service, the outcome arrives on another thread.
        _threads.emplace_back([completion = std::move(completion), outcome = std::move(outcome)]() mutable {
            completion(std::move(outcome));
        });
        return;
    }
    // The picker and accounts are copied so that the lock can be released before foreign code
    // runs; a completion may then call back into this object without blocking on it.
    Picker picker = _picker;
    std::vector<std::string> accounts = _accounts;
    lock.unlock();
    if (!picker) {
        completion(GoogleSignInOutcome{});
        return;
    }
    // Picking an account and cancelling are two callbacks with one completion between them, hence
    // the shared ownership.
    auto shared = std::make_shared<Completion>(std::move(completion));
    picker(
        accounts,
        [shared](const std::string& email) {
            GoogleSignInOutcome outcome;
            outcome.status = GoogleSignInOutcome::Status::Succeeded;
            outcome.email = email;
            outcome.idToken = "local-id-token";
            (*shared)(std::move(outcome));
        },
        [shared] { (*shared)(GoogleSignInOutcome{}); });
}

void LocalGoogleSignIn::SignOut() {
    std::lock_guard lock(_mutex);
    ++_signOuts;
}

void LocalGoogleSignIn::Script(GoogleSignInOutcome outcome) {
    std::lock_guard lock(_mutex);
    _script.push_back(std::move(outcome));
}

void LocalGoogleSignIn::SetPicker(Picker picker) {
    std::lock_guard lock(_mutex);
    _picker = std::move(picker);
}

GoogleSignInConfiguration LocalGoogleSignIn::Configuration() const {
    std::lock_guard lock(_mutex);
    return _configuration;
}

int LocalGoogleSignIn::SignInCount() const {
    std::lock_guard lock(_mutex);
    return _signIns;
}

int LocalGoogleSignIn::SignOutCount() const {
    std::lock_guard lock(_mutex);
    return _signOuts;
}

// Looks at the script every millisecond, for five seconds at most, until SignIn calls have emptied
// it. The lock is released between looks, or SignIn could not take an outcome.
bool LocalGoogleSignIn::WaitForDeliveries() const {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        {
            std::lock_guard lock(_mutex);
            if (_script.empty()) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

namespace {
// Splits the variable at commas and drops empty pieces: "a,,b" gives two accounts. Spaces are
// kept. An unset variable, or one with nothing but commas, falls back to the built-in pair.
std::vector<std::string> ConfiguredAccounts() {
    std::vector<std::string> accounts;
    if (const char* listed = std::getenv("PELMORA_GOOGLE_ACCOUNTS")) {
        std::stringstream in(listed);
        std::string account;
        while (std::getline(in, account, ',')) {
            if (!account.empty()) accounts.push_back(account);
        }
    }
    if (accounts.empty()) {
        accounts = {"sara.player@example.com", "reza.player@example.com"};
    }
    return accounts;
}

// local does not own: it points into current, or is null when current is another kind of service,
// so both must change together.
struct Installed {
    std::shared_ptr<IGoogleSignIn> current;
    LocalGoogleSignIn* local = nullptr;
};
Installed& S() {
    static Installed installed;
    return installed;
}
} // namespace

IGoogleSignIn& GoogleSignIn::Current() {
    if (!S().current) {
        auto local = std::make_shared<LocalGoogleSignIn>(ConfiguredAccounts());
        S().local = local.get();
        S().current = std::move(local);
    }
    return *S().current;
}
// Current runs first so that the default service exists before its pointer is read.
LocalGoogleSignIn* GoogleSignIn::Local() {
    Current();
    return S().local;
}
void GoogleSignIn::Set(std::shared_ptr<IGoogleSignIn> signIn) {
    // The cast comes before the move, which leaves signIn null. A null argument clears both, and
    // the next Current makes the default again.
    S().local = dynamic_cast<LocalGoogleSignIn*>(signIn.get());
    S().current = std::move(signIn);
}
void GoogleSignIn::Reset() {
    S().current.reset();
    S().local = nullptr;
}

} // namespace platform

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    platform::GoogleSignIn::Reset();
}};
} // namespace
