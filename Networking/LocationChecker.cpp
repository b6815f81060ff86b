/*
 * Finds out the player's country and stores it in the static Country. GetPlayerLocation keeps the
 * two callbacks and starts GetGeoData for the Google Play market alone; for other markets it
 * reports success at once and leaves Country as it is. GetGeoData waits for the service's answer,
 * lets ReadGeoData parse it and then weighs it together with the device's time zone. Each failure
 * on that path calls the error callback and leaves Country unchanged.
 */
#include "Networking/LocationChecker.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "Models/Market.h"
#include "Networking/NetworkSettings.h"
#include "platform/HttpRequest.h"
#include "Networking/ClientFacts.h"
#include "engine/Runtime.h"

namespace {
constexpr const char* IranName = "Iran";
constexpr const char* IranCode = "IR";
constexpr const char* LogGetting = "Getting Geo Data...";
constexpr const char* LogFailed = "Failed Getting Geo Data: ";
constexpr const char* LogUnsuccessful = "Unsuccessful geo data request: ";
constexpr const char* LogCouldNot = "Could not get geo data: ";
constexpr const char* LogGot = "Got player geo data:   ";
constexpr const char* LogPlayerIn = "Player is in ";
constexpr const char* StatusSuccess = "success";
constexpr const char* IranDaylightName = "+0430";
constexpr const char* IranBaseOffset = "03:30:00";

// Gives hours, minutes and seconds with two digits each, the form of IranBaseOffset. 12600 s gives
// 3 hours, 210 % 60 = 30 minutes and 0 seconds, so "03:30:00". The sign is taken off first,
// because % of a negative number is negative in C++; -12600 s gives "-03:30:00".
std::string OffsetText(std::chrono::seconds offset) {
    long long total = offset.count();
    bool negative = total < 0;
    if (negative) {
        total = -total;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", negative ? "-" : "", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}
} // namespace

void LocationChecker::GetPlayerLocation(std::function<void()> onSuccessAction, std::function<void()> onErrorAction) {
    _onSuccessAction = std::move(onSuccessAction);
    _onErrorAction = std::move(onErrorAction);
    if (ClientFacts::Market() == Pelmora::Models::Market::GooglePlayStore) {
        StartCoroutine(GetGeoData());
    } else if (_onSuccessAction) {
        _onSuccessAction();
    }
}

LocationChecker::GeoData LocationChecker::ReadGeoData(const std::string& body) {
    auto json = nlohmann::json::parse(body);
    if (!json.is_object()) {
        throw std::invalid_argument("the answer is not a JSON object");
    }
    GeoData geo;
    // The default stands in for a missing key only; a key that is present with null or a number
    // throws, which GetGeoData catches.
    geo.status = json.value("status", std::string());
    geo.country = json.value("country", std::string());
    geo.countryCode = json.value("countryCode", std::string());
    return geo;
}

bool LocationChecker::IsDeviceTimeZoneInIran() {
    auto zone = engine::Clock::LocalTimeZone();
    std::string offset = OffsetText(zone.baseUtcOffset);
    engine::Log::Info("TimeZoneInfo DaylightName: " + zone.daylightName + " DisplayName: " + zone.displayName +
                      " StandardName: " + zone.standardName + " BaseUtcOffset: " + offset);
    // One match is enough. The offset test uses the base offset, so it also matches zones whose
    // names do not contain "Iran".
    return zone.daylightName == IranDaylightName || zone.daylightName.find(IranName) != std::string::npos ||
           offset == IranBaseOffset;
}

engine::Routine LocationChecker::GetGeoData() {
    engine::Log::Info(LogGetting);
    // Copies, so that a later GetPlayerLocation call that replaces the members does not change
    // whom this lookup reports to.
    auto onSuccess = _onSuccessAction;
    auto onError = _onErrorAction;
    auto fail = [onError] {
        if (onError) {
            onError();
        }
    };
    const auto& settings = NetworkSettings::Current();
    if (settings.geolocationUrl.empty()) {
        engine::Log::Info(std::string(LogFailed) + "no geolocation service is configured");
        fail();
        co_return;
    }
    auto request = platform::HttpRequest::Get(settings.geolocationUrl, settings.geolocationTimeoutMs);
    auto done = engine::WaitUntil::Holding([request] { return request->isDone(); });
    co_await done;
    // Both tests are needed: a transfer can succeed and still bring a status such as 404.
    if (!request->succeeded() || request->responseCode() != 200) {
        engine::Log::Info(LogFailed + (request->succeeded() ? "HTTP/1.1 " + std::to_string(request->responseCode())
                                                            : request->error()));
        fail();
        co_return;
    }
    GeoData geo;
    try {
        geo = ReadGeoData(request->text());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(LogCouldNot) + e.what());
        fail();
        co_return;
    }
    // A missing status was read as empty and therefore fails here too.
    if (geo.status != StatusSuccess) {
        engine::Log::Error(LogUnsuccessful + request->text());
        fail();
        co_return;
    }
    engine::Log::Info(LogGot + request->text());
    // The time zone can override the service: country "Germany" on a device with base offset
    // 03:30:00 is stored as "Iran". The fixed name is stored because IsPlayerInIran compares with
    // exactly that text, whatever spelling came with the code "IR".
    if (geo.countryCode == IranCode || geo.country == IranName || IsDeviceTimeZoneInIran()) {
        Country = IranName;
    } else {
        Country = geo.country;
    }
    engine::Log::Info(LogPlayerIn + Country);
    // Called after Country is set, so the callback can already read the new value.
    if (onSuccess) {
        onSuccess();
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    LocationChecker::Country = "Iran";
}};
} // namespace
