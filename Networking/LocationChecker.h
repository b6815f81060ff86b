#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"

// The player's country: Google Play builds look it up with a geolocation service (the
// device's time zone as the fallback test); every other build counts as in Iran.
class LocationChecker : public engine::Component {
public:
    static inline std::string Country = "Iran";
    static bool IsPlayerInIran() { return Country == "Iran"; }

    // The service's JSON answer (its keys as the field names).
    struct GeoData {
        std::string status;
        std::string country;
        std::string countryCode;
    };
    // Reads an answer; throws (a std::exception) when the body is no JSON object or a
    // field is not a text. Missing fields are empty.
    static GeoData ReadGeoData(const std::string& body);

    void GetPlayerLocation(std::function<void()> onSuccessAction, std::function<void()> onErrorAction);
    static bool IsDeviceTimeZoneInIran();

private:
    engine::Routine GetGeoData();

    std::function<void()> _onSuccessAction;
    std::function<void()> _onErrorAction;
};
