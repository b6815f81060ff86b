/*
 * Start gives out a handle with its own copy of the address's answer, so a later Script or Forget
 * leaves running pings alone. The handle compares times whenever it is asked and needs no ticking.
 */
#include "platform/ScriptedPinger.h"

#include <algorithm>
#include <optional>

#include "engine/Time.h"

namespace platform {
namespace {
struct ScriptedPing : PingHandle {
    std::optional<ScriptedPinger::Answer> answer;
    double startedAt = 0;
    bool destroyed = false;
    bool isDone() const override {
        // The tolerance absorbs rounding: 0.3f is slightly above 0.3, yet frames summing to 0.3
        // count as done.
        return !destroyed && answer && engine::Time::unscaledTime() - startedAt >= answer->afterSeconds - 1e-6;
    }
    int time() const override { return isDone() && !answer->fails ? answer->timeMs : -1; }
    void Destroy() override { destroyed = true; }
};
} // namespace

std::shared_ptr<PingHandle> ScriptedPinger::Start(const std::string& ip) {
    auto ping = std::make_shared<ScriptedPing>();
    ping->startedAt = engine::Time::unscaledTime();
    if (auto it = _answers.find(ip); it != _answers.end()) {
        ping->answer = it->second;
    }
    _started.push_back(ip);
    return ping;
}

int ScriptedPinger::StartedCount(const std::string& ip) const {
    return static_cast<int>(std::count(_started.begin(), _started.end(), ip));
}

} // namespace platform
