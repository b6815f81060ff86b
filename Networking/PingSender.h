#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Routine.h"
#include "platform/IPinger.h"

// Pings one address; a reply above 0 ms within the time-out calls `onHasPing`.
class PingSender {
public:
    PingSender(std::string ip, float timeout, std::function<void()> onHasPing);
    ~PingSender();

    // A routine that waits across frames: one ping, at most `_timeout` seconds by the wall clock.
    engine::Routine CheckPing();
    const std::string& Ip() const { return _ip; }

private:
    std::string _ip;
    std::function<void()> _onHasPing;
    std::shared_ptr<platform::PingHandle> _ping;
    engine::Clock::TimePoint _now{};
    float _timeout;
};
