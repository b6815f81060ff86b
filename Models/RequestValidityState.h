#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// Whether the server took a request as valid; the last key of every reply.
enum class RequestValidityState : int32_t {
    Valid = 0,
    Invalid = 1,
};
PELMORA_ENUM_NAMES(RequestValidityState, Valid, Invalid);

} // namespace Pelmora::Models
