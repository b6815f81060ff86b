#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/IPinger.h"

namespace platform {

// A pinger for tests: each address answers as scripted, on unscaled frame time, so
// that a test's fixed-step frames decide when an answer arrives. An address without a
// script never answers.
class ScriptedPinger : public IPinger {
public:
    struct Answer {
        float afterSeconds = 0;  // unscaled time from the start of the ping
        int timeMs = 1;          // the reported reply time; 0 counts as no answer
        bool fails = false;      // finishes without an answer
    };
    void Script(const std::string& ip, Answer answer) { _answers[ip] = answer; }
    void Forget(const std::string& ip) { _answers.erase(ip); }

    std::shared_ptr<PingHandle> Start(const std::string& ip) override;

    const std::vector<std::string>& Started() const { return _started; }
    int StartedCount(const std::string& ip) const;

private:
    std::map<std::string, Answer> _answers;
    std::vector<std::string> _started;
};

} // namespace platform
