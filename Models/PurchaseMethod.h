#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// How a purchase was paid.
enum class PurchaseMethod : int32_t {
    BazaarIAB = 0,
    MyketIAB = 1,
    ZarinPal = 2,
    GooglePlayIAP = 3,
};
PELMORA_ENUM_NAMES(PurchaseMethod, BazaarIAB, MyketIAB, ZarinPal, GooglePlayIAP);

} // namespace Pelmora::Models
