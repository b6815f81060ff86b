#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The outcome of a reward code.
enum class GetRewardCodeRewardResponseResult : int32_t {
    OK = 0,
    IsUsedBefore = 1,
    IsExpired = 2,
    NotExists = 3,
};
PELMORA_ENUM_NAMES(GetRewardCodeRewardResponseResult, OK, IsUsedBefore, IsExpired, NotExists);

} // namespace Pelmora::Models
