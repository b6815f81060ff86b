/*
 * Numbers the login outcomes as the wire carries them; a value outside 0 to 2 has no member name.
 */
#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The login's outcome.
enum class AuthenticateResponseResult : int32_t {
    OK = 0,
    FoundAnotherAccountWithThisDeviceID = 1,
    ForceUpdate = 2,
};
PELMORA_ENUM_NAMES(AuthenticateResponseResult, OK, FoundAnotherAccountWithThisDeviceID, ForceUpdate);

} // namespace Pelmora::Models
