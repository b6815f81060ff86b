#pragma once
#include <cstdint>
#include <optional>

#include "Models/GeneralResources.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// What the rewarded ad after a won level grants.
struct AdAfterWinLevelConfig {
    std::optional<Models::GeneralResources> Rewards;
};
PELMORA_RECORD(AdAfterWinLevelConfig, Rewards);

} // namespace Pelmora::Models
