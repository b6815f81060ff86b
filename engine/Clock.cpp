/*
 * Serves time and zone from two independent overrides, each falling back to the system when unset.
 * Both live in one state object behind one mutex, which is not recursive, so no method may call
 * another while holding it.
 */
#include "engine/Clock.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace engine {
namespace {
struct ClockState {
    std::mutex mutex;
    std::optional<Clock::TimePoint> manualNow;
    std::optional<Clock::TimeZone> zone;
};
ClockState& S() {
    static ClockState state;
    return state;
}

Clock::TimeZone SystemZone() {
    Clock::TimeZone zone;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Fills tzname and timezone, which localtime_r alone is not required to set.
    tzset();
    zone.standardName = tzname[0] ? tzname[0] : "UTC";
    zone.daylightName = tzname[1] ? tzname[1] : zone.standardName;
    // timezone is seconds west of UTC for standard time.
    zone.baseUtcOffset = std::chrono::seconds(-timezone);
    zone.displayName = zone.standardName;
    return zone;
}

std::chrono::seconds SystemOffsetNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}
} // namespace

Clock::TimePoint Clock::UtcNow() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.manualNow) {
        return *s.manualNow;
    }
    return std::chrono::system_clock::now();
}

// An override zone gives its base offset only, without daylight time, while the system path
// includes the daylight time now in force.
std::chrono::seconds Clock::UtcOffset() {
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (s.zone) {
            return s.zone->baseUtcOffset;
        }
    }
    return SystemOffsetNow();
}

// With UTC at 12:00 and an offset of 3600 s this gives 13:00.
Clock::TimePoint Clock::LocalNow() { return UtcNow() + UtcOffset(); }

Clock::TimeZone Clock::LocalTimeZone() {
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (s.zone) {
            return *s.zone;
        }
    }
    return SystemZone();
}

void Clock::SetManual(TimePoint utcNow) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.manualNow = utcNow;
}

// Does nothing unless SetManual came first; it never starts manual mode itself.
void Clock::Advance(std::chrono::microseconds by) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.manualNow) {
        *s.manualNow += by;
    }
}

void Clock::SetTimeZone(TimeZone zone) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.zone = std::move(zone);
}

// Looks at the time only: an override zone alone does not count as manual.
bool Clock::IsManual() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.manualNow.has_value();
}

void Clock::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.manualNow.reset();
    s.zone.reset();
}

} // namespace engine
