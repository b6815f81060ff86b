#pragma once
#include <cstdint>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// An amount of coins and gems: every price and reward.
struct GeneralResources {
    int32_t Coin{};
    int32_t Gem{};
};
PELMORA_RECORD(GeneralResources, Coin, Gem);

} // namespace Pelmora::Models
