#pragma once
#include <memory>
#include <string>

namespace platform {

// One ping in flight. Polled from the main thread; the answer may be written by another
// thread, so implementations keep their state thread-safe.
class PingHandle {
public:
    virtual ~PingHandle() = default;
    virtual bool isDone() const = 0;
    // The reply time in whole milliseconds, rounded up (a received echo is at least 1);
    // -1 when the ping failed or has not finished.
    virtual int time() const = 0;
    // Stops caring about the answer; a late answer is ignored.
    virtual void Destroy() = 0;
};

// Sends pings (ICMP echo requests) to IPv4 addresses.
class IPinger {
public:
    virtual ~IPinger() = default;
    virtual std::shared_ptr<PingHandle> Start(const std::string& ip) = 0;
};

// The pinger in use: the system's ICMP echo unless a test installed another.
class Pinger {
public:
    static IPinger& Current();
    static void Set(std::shared_ptr<IPinger> pinger);
    static void Reset();
};

} // namespace platform
