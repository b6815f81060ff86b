#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The server's verdict on a batch of gameplay actions (`UnvalidAction`: rejected).
enum class ProcessGameplayActionsResponseResult : int32_t {
    OK = 0,
    UnvalidAction = 1,
};
PELMORA_ENUM_NAMES(ProcessGameplayActionsResponseResult, OK, UnvalidAction);

} // namespace Pelmora::Models
