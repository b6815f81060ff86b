#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "engine/HeadlessDriver.h"

namespace testsupport {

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
