#pragma once
#include <chrono>
#include <string>

namespace engine {

// The wall clock: UTC and local now, and the local time zone. By default it follows
// the system; tests fix it, step it, or let the frame loop advance it.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    // Local wall time expressed on the same scale (UTC now plus the zone's offset).
    static TimePoint LocalNow();
    static std::chrono::seconds UtcOffset();

    struct TimeZone {
        std::string standardName;
        std::string daylightName;
        std::string displayName;
        std::chrono::seconds baseUtcOffset{0};
    };
    static TimeZone LocalTimeZone();

    // Manual mode for tests.
    static void SetManual(TimePoint utcNow);
    static void Advance(std::chrono::microseconds by);
    static void SetTimeZone(TimeZone zone);
    static bool IsManual();
    static void Reset();  // back to the system clock and zone
};

} // namespace engine
