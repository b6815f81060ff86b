#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The server's verdict on a purchase.
enum class FinalizePurchaseResponseResult : int32_t {
    OK = 0,
    InvalidPurchase = 1,
    Error = 2,
};
PELMORA_ENUM_NAMES(FinalizePurchaseResponseResult, OK, InvalidPurchase, Error);

} // namespace Pelmora::Models
