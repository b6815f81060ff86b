#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The outcome of an account recovery.
enum class RecoverAccountResult : int32_t {
    OK = 0,
    NoAccountWithThisEmailFound = 1,
    CurrentAccountIsConnectedToThisEmail = 2,
};
PELMORA_ENUM_NAMES(RecoverAccountResult, OK, NoAccountWithThisEmailFound,
                   CurrentAccountIsConnectedToThisEmail);

} // namespace Pelmora::Models
