#pragma once
#include <cstdint>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The reward of a returning player.
struct WelcomeBackReward {
    int32_t Coin{};
    int32_t Gem{};
};
PELMORA_RECORD(WelcomeBackReward, Coin, Gem);

} // namespace Pelmora::Models
