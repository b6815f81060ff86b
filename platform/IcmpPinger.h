#pragma once
#include "platform/IPinger.h"

namespace platform {

// A real ICMP echo: an unprivileged ICMP datagram socket where the system allows it,
// else a raw socket (needs the right to open one); when neither opens, or the address
// is no IPv4 literal, the ping finishes at once as failed. Each ping waits on a thread
// of its own for at most `MaxWaitMs`.
class IcmpPinger : public IPinger {
public:
    static constexpr int MaxWaitMs = 10000;
    std::shared_ptr<PingHandle> Start(const std::string& ip) override;
};

} // namespace platform
