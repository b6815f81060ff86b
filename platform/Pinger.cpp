/*
 * Holds the process-wide pinger, which starts as the ICMP one and can be swapped or reset.
 */
#include <mutex>

#include "platform/IPinger.h"
#include "platform/IcmpPinger.h"
#include "engine/Runtime.h"

namespace platform {
namespace {
std::shared_ptr<IPinger>& Installed() {
    static std::shared_ptr<IPinger> pinger = std::make_shared<IcmpPinger>();
    return pinger;
}
} // namespace

IPinger& Pinger::Current() { return *Installed(); }
// Null installs a new default, so Current can dereference without a check. Pings under way hold
// their own state and outlast the swap.
void Pinger::Set(std::shared_ptr<IPinger> pinger) { Installed() = pinger ? std::move(pinger) : std::make_shared<IcmpPinger>(); }
void Pinger::Reset() { Installed() = std::make_shared<IcmpPinger>(); }

} // namespace platform

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    platform::Pinger::Reset();
}};
} // namespace
