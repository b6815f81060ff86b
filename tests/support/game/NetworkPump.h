#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "Networking/NetworkSettings.h"
#include "engine/Application.h"
#include "engine/HeadlessDriver.h"
#include "platform/IPinger.h"
#include "platform/ScriptedPinger.h"

namespace testsupport {

// A network that answers at once on loopback: the ping to 127.0.0.1 succeeds, the device is
// on a network, and the waits between pings, reconnects and probes are short. The returned
// pinger is the one the game uses.
inline std::shared_ptr<platform::ScriptedPinger> UseLoopbackNetwork() {
    auto pinger = std::make_shared<platform::ScriptedPinger>();
    pinger->Script("127.0.0.1", {0.0f, 1});
    platform::Pinger::Set(pinger);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto& s = NetworkSettings::Current();
    s.testServerDelaySeconds = 0;
    s.pingTimeoutSeconds = 1;
    s.pingIntervalSeconds = 1;
    s.reconnectSpacingSeconds = 0.5f;
    s.replyDeadlineSeconds = 30;
    return pinger;
}

// Steps frames until `condition` holds, sleeping a millisecond of real time between
// frames so that the network threads (real time) keep up with the fixed-step frames.
// Bounded both in real time and in frames; false when the condition never held.
inline bool PumpUntil(engine::HeadlessDriver& driver, const std::function<bool()>& condition,
                      const std::function<void()>& eachFrame = {},
                      std::chrono::milliseconds realTimeout = std::chrono::seconds(5), int maxFrames = 20000) {
    auto end = std::chrono::steady_clock::now() + realTimeout;
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        driver.Step();
        if (eachFrame) {
            eachFrame();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

} // namespace testsupport
