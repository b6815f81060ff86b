#pragma once
#include <cstdint>

#include "Models/EnumNames.h"

namespace Pelmora::Models {

// The social networks with a follow button.
enum class SocialMedia : int32_t {
    Instagram = 0,
    Telegram = 1,
    Twitter = 2,
};
PELMORA_ENUM_NAMES(SocialMedia, Instagram, Telegram, Twitter);

} // namespace Pelmora::Models
