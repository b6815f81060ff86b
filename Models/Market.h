#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The store a build is made for.
enum class Market : int32_t {
    CafeBazaar = 0,
    GooglePlayStore = 1,
    Myket = 2,
};
PELMORA_ENUM_NAMES(Market, CafeBazaar, GooglePlayStore, Myket);

} // namespace Pelmora::Models
