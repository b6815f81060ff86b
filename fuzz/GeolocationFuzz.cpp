// Reads arbitrary text as the geolocation service's answer. A body that is no JSON object
// with text fields throws a std::exception (the lookup then fails and the login goes on);
// nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "Networking/LocationChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    try {
        LocationChecker::GeoData geo = LocationChecker::ReadGeoData(body);
        (void)geo;
    } catch (const std::exception&) {
    }
    return 0;
}
