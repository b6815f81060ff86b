#pragma once
#include <string_view>

#include "engine/Clock.h"

namespace Pelmora::Models {

// The server's date-time texts: six comma-separated decimal integers year, month, day, hour,
// minute, second ("yyyy,MM,dd,HH,mm,ss", leading zeros optional, parts after the sixth
// ignored), Gregorian, in the server's clock.
//
// A date-time here is a wall-clock value without a time zone on the scale of
// engine::Clock::TimePoint. That scale spans the years 1678 to 2261; a text outside that
// span reads as the first or last second of it, so such far dates still compare as long past
// or far ahead. The offset between the server's clock and the device's is the network's
// (ServerTimeManager); records that need it take it as an argument.
struct ServerDateTime {
    using DateTime = engine::Clock::TimePoint;
    using TimeSpan = engine::Clock::TimePoint::duration;

    // Throws std::invalid_argument when fewer than six integer parts are given or they form
    // no valid date and time.
    static DateTime Parse(std::string_view dateTimeString);
    // A year of 1000 or less, or 3000 or more, stands for "no date" (never moved by the offset).
    // The text form throws as Parse does.
    static bool StandsForNoDate(std::string_view dateTimeString);
    static bool StandsForNoDate(DateTime dateTime);
    // `dateTime` plus `span`, held within the representable span instead of overflowing.
    static DateTime AddClamped(DateTime dateTime, TimeSpan span);
};

} // namespace Pelmora::Models
