/*
 * CheckPing starts one ping, waits across frames for its end or the time-out, and reports an
 * answer through the callback.
 */
#include "Networking/PingSender.h"

#include <chrono>

PingSender::PingSender(std::string ip, float timeout, std::function<void()> onHasPing)
    : _ip(std::move(ip)), _onHasPing(std::move(onHasPing)), _timeout(timeout) {}

PingSender::~PingSender() {
    if (_ping) {
        _ping->Destroy();
    }
}

engine::Routine PingSender::CheckPing() {
    if (_ping) {
        _ping->Destroy();
    }
    _ping = platform::Pinger::Current().Start(_ip);
    _now = engine::Clock::LocalNow();
    auto ping = _ping;
    auto timeout = std::chrono::duration<double>(_timeout);
    auto done = engine::WaitUntil::Holding([ping, this, timeout] {
        return ping->isDone() || engine::Clock::LocalNow() - _now >= timeout;
    });
    co_await done;
    // Asked again because the wait also ends by time-out; a time of 0 or less does not count as an
    // answer.
    if (ping->isDone() && ping->time() > 0 && _onHasPing) {
        _onHasPing();
    }
    ping->Destroy();
}
