#include "platform/DesktopLocalNotifications.h"
#include "platform/ILocalNotifications.h"
#include "engine/Runtime.h"

namespace platform {
namespace {
std::shared_ptr<ILocalNotifications>& Installed() {
    static std::shared_ptr<ILocalNotifications> service;
    return service;
}
} // namespace

ILocalNotifications& LocalNotifications::Current() {
    auto& service = Installed();
    if (!service) {
        // Made on first use, once the data directory is known.
        service = std::make_shared<DesktopLocalNotifications>();
    }
    return *service;
}
void LocalNotifications::Set(std::shared_ptr<ILocalNotifications> service) { Installed() = std::move(service); }
void LocalNotifications::Reset() { Installed().reset(); }

} // namespace platform

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    platform::LocalNotifications::Reset();
}};
} // namespace
