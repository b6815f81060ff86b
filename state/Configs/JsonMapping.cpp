/*
 * Supplies the non-template half of the JSON mapping. FromText passes its text through Parse, then
 * FromJson looks up each table entry with FindMember and hands date-time texts to ParseDateTime;
 * ToJson uses the two formatters on the way out. The functions share no state, and text they
 * cannot read ends in a JsonMappingError.
 */
#include "state/Configs/JsonMapping.h"

#include <cstdio>
#include <cstdlib>

JsonMapping::Json JsonMapping::Parse(std::string_view text) {
    // A leading byte-order mark is not part of the JSON.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    try {
        // Throwing from the callback stops a deep text while it is still being parsed; the catch
        // below lets this error through, since JsonMappingError is not a Json::exception.
        return Json::parse(text.begin(), text.end(), [](int depth, Json::parse_event_t, Json&) {
            if (depth > MaxDepth) {
                throw JsonMappingError("The JSON nests deeper than " + std::to_string(MaxDepth) + " levels");
            }
            return true;
        });
    } catch (const Json::exception& e) {
        throw JsonMappingError(std::string("The text is not JSON: ") + e.what());
    }
}

JsonMapping::Json JsonMapping::FloatToJson(float value) {
    // The shortest text that reads back as the same float, so 0.05 is written as 0.05
    // and not as the double nearest to the float.
    char buffer[64];
    // to_chars adds no terminating zero, and strtod needs one.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    *result.ptr = '\0';
    return Json(std::strtod(buffer, nullptr));
}

bool JsonMapping::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// An exact match wins wherever it stands: {"time":1,"Time":2} yields 2 for "Time". Otherwise the
// first match in document order is taken. The pointer refers into the object, and is null when
// nothing matches.
const JsonMapping::Json* JsonMapping::FindMember(const Json& object, std::string_view name) {
    auto exact = object.find(std::string(name));
    if (exact != object.end()) {
        return &*exact;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name)) {
            return &it.value();
        }
    }
    return nullptr;
}

std::string JsonMapping::FormatDateTime(TimePoint time) {
    using namespace std::chrono;
    // floor rounds down even before 1970, so the time of day is never negative: one second before
    // the epoch gives 1969-12-31T23:59:59.
    auto days = floor<std::chrono::days>(time);
    year_month_day date{days};
    hh_mm_ss clock{duration_cast<microseconds>(time - days)};
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02u-%02uT%02ld:%02ld:%02lld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    std::string text = buffer;
    long long fraction = clock.subseconds().count();
    if (fraction != 0) {
        std::snprintf(buffer, sizeof(buffer), ".%06lld", fraction);
        std::string digits = buffer;
        // 250000 microseconds become ".25"; a non-zero digit always ends the trimming.
        while (digits.back() == '0')
            digits.pop_back();
        text += digits;
    }
    return text;
}

JsonMapping::TimePoint JsonMapping::ParseDateTime(const std::string& text) {
    using namespace std::chrono;
    int y = 0;
    unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int consumed = 0;
    // %n stores how far the scan got and does not add to the count of six.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2uT%2u:%2u:%2u%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6) {
        throw JsonMappingError("Not an ISO 8601 date-time: " + text);
    }
    year_month_day date{year{y}, month{mo}, day{d}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) {
        throw JsonMappingError("Not a valid date-time: " + text);
    }
    TimePoint time = sys_days{date} + hours{h} + minutes{mi} + seconds{s};
    std::string rest = text.substr(static_cast<size_t>(consumed));
    if (!rest.empty() && rest[0] == '.') {
        size_t i = 1;
        long long micros = 0;
        int digits = 0;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
            // Digits past the sixth are dropped, not rounded.
            if (digits < 6) {
                micros = micros * 10 + (rest[i] - '0');
                digits++;
            }
            i++;
        }
        // Scales a short fraction to microseconds: ".25" gives 25 with two digits, and four rounds
        // make it 250000.
        while (digits++ < 6)
            micros *= 10;
        time += duration_cast<system_clock::duration>(microseconds{micros});
    }
    // A zone suffix ("Z", "+03:30") is accepted and the wall time kept as written.
    return time;
}
