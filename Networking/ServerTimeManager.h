#pragma once
#include <chrono>
#include <string_view>

#include "engine/Clock.h"

// The server's clock as the device sees it, and the server's date-time texts: six
// comma-separated decimal integers year, month, day, hour, minute, second
// ("yyyy,MM,dd,HH,mm,ss", leading zeros optional), Gregorian, in the server's clock.
//
// A date-time here is a wall-clock value without a time zone on the scale of
// engine::Clock::TimePoint. That scale spans the years 1678 to 2261; a text outside that
// span reads as the first or last second of it, so such far dates still compare as
// long past or far ahead.
class ServerTimeManager {
public:
    using DateTime = engine::Clock::TimePoint;
    using TimeSpan = engine::Clock::TimePoint::duration;

    // The device clock minus the server clock; zero until the first login reply.
    static inline TimeSpan TimeDifferenceBetweenServerClient{};

    // Measures the offset at login: the server's time is taken to be the moment halfway
    // between building the request and handling its reply. Throws std::invalid_argument
    // (and keeps the offset) when the text does not parse.
    static void Initialize(std::string_view serverTime, TimeSpan requestRequiredTime);

    // The date-time of a server text; parts after the sixth are ignored. Throws
    // std::invalid_argument when fewer than six integer parts are given or they form no
    // valid date and time.
    static DateTime ConvertStringToDateTime(std::string_view dateTimeString);

    // A server date-time moved to the device clock (plus the offset); a date whose year
    // is 1000 or less, or 3000 or more, stands for "no date" and is returned unchanged.
    static DateTime SyncTimeWithServer(std::string_view dateTimeString);
    static DateTime SyncTimeWithServer(DateTime dateTime);

    // A date-time text taken as UTC and moved to the device's local time (no server offset).
    static DateTime ConvertUtcToLocalDateTime(std::string_view dateTimeString);

    // `dateTime` plus `span`, held within the representable span instead of overflowing.
    static DateTime AddClamped(DateTime dateTime, TimeSpan span);
};
