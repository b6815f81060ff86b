#pragma once
#include <cstdint>

namespace Pelmora::Models {

// The store a build is made for.
enum class Market : int32_t {
    CafeBazaar = 0,
    GooglePlayStore = 1,
    Myket = 2,
};

} // namespace Pelmora::Models
