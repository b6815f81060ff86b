/*
 * Runs endless rounds of pings and turns their answers into the static HasInternetConnection flag.
 * Cycle starts one ping routine per address, and an answer reaches OnHasPing, which sets the
 * public flag and the round's own flag. The round's wait ends on that flag or on the time-out, and
 * only a round without an answer is reported to ServerManager.
 */
#include "Networking/InternetConnectionManager.h"

#include <chrono>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "Networking/ServerManager.h"
#include "engine/Runtime.h"

namespace {
constexpr const char* LogPinging = "Pinging...";
constexpr const char* LogAllPingsFailed = "All of the pings failed. There is no Internet connection";
} // namespace

void InternetConnectionManager::Awake() {
    if (Instance && Instance.get() != this) {
        // A duplicate leaves before it starts a cycle, so the first instance stays the one that
        // pings.
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    StartCheckingInternetConnection();
}

void InternetConnectionManager::OnDestroy() {
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void InternetConnectionManager::SetIPs(std::vector<std::string> ips) {
    _ips = std::move(ips);
    StartCheckingInternetConnection();
}

void InternetConnectionManager::OnHasPing() {
    HasInternetConnection = true;
    _tempHasInternetConnection = true;
}

void InternetConnectionManager::StartCheckingInternetConnection() {
    StopPingRoutines();
    StopCoroutine(_cycle);
    // A dropped cycle's late answers must not count: its senders are replaced and each
    // sender's ping is given up when it goes.
    _pingSenders.clear();
    _cycle = StartCoroutine(Cycle());
}

void InternetConnectionManager::StopPingRoutines() {
    for (auto& handle : _pingRoutines) {
        StopCoroutine(handle);
    }
    _pingRoutines.clear();
}

engine::Routine InternetConnectionManager::Cycle() {
    _pingSenders.clear();
    for (const auto& ip : _ips) {
        _pingSenders.push_back(std::make_shared<PingSender>(ip, _timeout, [this] { OnHasPing(); }));
    }
    // The cycle holds its own references, so clearing _pingSenders alone cannot destroy a sender
    // whose routine still uses it.
    auto senders = _pingSenders;
    for (;;) {
        engine::Log::Info(LogPinging);
        // Cleared before the new pings start, or the last round's answer would end this wait at
        // once. HasInternetConnection keeps its value until this round decides.
        _tempHasInternetConnection = false;
        StopPingRoutines();
        for (auto& sender : senders) {
            _pingRoutines.push_back(StartCoroutine(sender->CheckPing()));
        }
        _now = engine::Clock::LocalNow();
        auto timeout = std::chrono::duration<double>(_timeout);
        engine::WaitUntil answeredOrTimedOut{
            [this, timeout] { return _tempHasInternetConnection || engine::Clock::LocalNow() - _now >= timeout; }};
        co_await answeredOrTimedOut;
        if (_tempHasInternetConnection) {
            StopPingRoutines();
        } else {
            engine::Log::Info(LogAllPingsFailed);
            HasInternetConnection = false;
            ServerManager::OnNoInternet();
        }
        // With the default values a failed round takes 10 + 5 = 15 s until the next pings; one
        // answered after 0.2 s takes about 5.2 s.
        co_await engine::WaitForSeconds{_timeToWaitBetweenPinging};
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    InternetConnectionManager::Instance.reset();
    InternetConnectionManager::HasInternetConnection = false;
}};
} // namespace
