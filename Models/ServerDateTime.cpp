/*
 * Turns the server's date-time text into a time point and keeps date arithmetic inside the
 * supported span. Parse runs ParseParts, which rejects bad text, and then ToDateTime, which clamps
 * far dates. The text form of StandsForNoDate stops after ParseParts, so it judges the year as
 * written, before any clamping.
 */
#include "Models/ServerDateTime.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace Pelmora::Models {
namespace {
using namespace std::chrono;
using DateTime = ServerDateTime::DateTime;
using TimeSpan = ServerDateTime::TimeSpan;

constexpr const char* BadDateTimeText = "Not a server date-time text (yyyy,MM,dd,HH,mm,ss): \"";

// The span of whole seconds that the date-time scale holds.
constexpr sys_days FirstDay = year{1678} / January / 1;
constexpr sys_days DayAfterLast = year{2262} / January / 1;

struct DateTimeParts {
    int32_t year, month, day, hour, minute, second;
};

[[noreturn]] void FailParse(std::string_view text) {
    throw std::invalid_argument(BadDateTimeText + std::string(text) + "\"");
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One decimal int32 part, with blanks around it and a sign allowed.
bool ParsePart(std::string_view part, int32_t& value) {
    while (!part.empty() && IsBlank(part.front()))
        part.remove_prefix(1);
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stripped first.
    while (!part.empty() && IsBlank(part.back()))
        part.remove_suffix(1);
    if (!part.empty() && part.front() == '+')
        part.remove_prefix(1);
    if (part.empty())
        return false;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Comparing `end` rejects trailing characters: "12a" converts to 12 but stops before the "a".
    return error == std::errc{} && end == part.data() + part.size();
}

DateTimeParts ParseParts(std::string_view text) {
    std::array<int32_t, 6> values{};
    std::string_view rest = text;
    for (size_t i = 0; i < values.size(); ++i) {
        size_t comma = rest.find(',');
        // Without a further comma, `comma` is npos and substr takes the whole remainder.
        std::string_view part = rest.substr(0, comma);
        if (!ParsePart(part, values[i]))
            FailParse(text);
        // Running out of commas is fine only at the sixth part; "2024,5,1" fails at index 2.
        if (comma == std::string_view::npos) {
            if (i + 1 < values.size())
                FailParse(text);
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    DateTimeParts parts{values[0], values[1], values[2], values[3], values[4], values[5]};
    if (parts.year < 1 || parts.year > 9999 || parts.hour < 0 || parts.hour > 23 || parts.minute < 0 ||
        parts.minute > 59 || parts.second < 0 || parts.second > 59 || parts.month < 1 || parts.month > 12 ||
        parts.day < 1 || parts.day > 31) {
        FailParse(text);
    }
    year_month_day date{year{parts.year}, month{static_cast<unsigned>(parts.month)},
                        day{static_cast<unsigned>(parts.day)}};
    // The range check lets day 31 through for any month; ok() rejects days the month lacks, such
    // as 2023,02,29.
    if (!date.ok())
        FailParse(text);
    return parts;
}

DateTime ToDateTime(const DateTimeParts& parts) {
    sys_days date =
        year{parts.year} / month{static_cast<unsigned>(parts.month)} / day{static_cast<unsigned>(parts.day)};
    // Clamping drops the time of day too: any moment in 1500 becomes midnight of 1 January 1678.
    if (date < FirstDay)
        return DateTime{FirstDay};
    if (date >= DayAfterLast)
        return DateTime{DayAfterLast - seconds{1}};
    return DateTime{date} + hours{parts.hour} + minutes{parts.minute} + seconds{parts.second};
}

bool StandsForNoDateYear(int32_t yearValue) {
    return yearValue <= 1000 || yearValue >= 3000;
}
} // namespace

ServerDateTime::DateTime ServerDateTime::Parse(std::string_view dateTimeString) {
    return ToDateTime(ParseParts(dateTimeString));
}

bool ServerDateTime::StandsForNoDate(std::string_view dateTimeString) {
    return StandsForNoDateYear(ParseParts(dateTimeString).year);
}

bool ServerDateTime::StandsForNoDate(DateTime dateTime) {
    // floor rounds towards the past, so a time before 1970 still falls on its own day.
    return StandsForNoDateYear(static_cast<int>(year_month_day{floor<days>(dateTime)}.year()));
}

ServerDateTime::DateTime ServerDateTime::AddClamped(DateTime dateTime, TimeSpan span) {
    const DateTime first{FirstDay};
    const DateTime last{DayAfterLast - seconds{1}};
    TimeSpan::rep sum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of `span` tells
    // which end was passed.
    if (__builtin_add_overflow(dateTime.time_since_epoch().count(), span.count(), &sum)) {
        return span > TimeSpan::zero() ? last : first;
    }
    DateTime result{TimeSpan{sum}};
    // A sum that fits the counter is still held to the ends: `last` plus one day gives `last`.
    return result < first ? first : (result > last ? last : result);
}

} // namespace Pelmora::Models
