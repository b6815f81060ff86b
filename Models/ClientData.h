/*
 * Groups the identity of the device, its market and its build as a plain record nested in
 * `AuthenticateRequest`.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/Market.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The device and the build, sent with the login.
struct ClientData {
    std::optional<std::string> DeviceID;
    Models::Market Market{};
    std::optional<std::string> AppVersion;
    std::optional<std::string> Country;
    std::optional<std::string> DeviceName;
    std::optional<std::string> DeviceModel;
    std::optional<std::string> DeviceOS;
    std::optional<std::string> GameplayConfigsVersion;
};
// The macro sees just the names listed here, so a new field must be added to this list as well.
PELMORA_RECORD(ClientData, DeviceID, Market, AppVersion, Country, DeviceName, DeviceModel, DeviceOS,
               GameplayConfigsVersion);

} // namespace Pelmora::Models
