#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The outcome of a profile name change (`IsRepetitive`: the name is taken).
enum class ChangeUsernameResult : int32_t {
    OK = 0,
    HasBadWord = 1,
    IsRepetitive = 2,
};
PELMORA_ENUM_NAMES(ChangeUsernameResult, OK, HasBadWord, IsRepetitive);

} // namespace Pelmora::Models
