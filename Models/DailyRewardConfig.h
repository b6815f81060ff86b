#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Models/GeneralResources.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The daily reward and the reward of each day slot.
struct DailyRewardConfig {
    bool IsActive{};
    std::optional<std::vector<Models::GeneralResources>> Rewards;
};
PELMORA_RECORD(DailyRewardConfig, IsActive, Rewards);

} // namespace Pelmora::Models
