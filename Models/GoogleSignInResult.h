#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The outcome of linking a Google account.
enum class GoogleSignInResult : int32_t {
    OK = 0,
    AnotherAccountIsConnectedToThisEmail = 1,
};
PELMORA_ENUM_NAMES(GoogleSignInResult, OK, AnotherAccountIsConnectedToThisEmail);

} // namespace Pelmora::Models
