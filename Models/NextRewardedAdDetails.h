#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/GeneralResources.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The shop's video ad: from when it may be watched (server time) and what it grants.
struct NextRewardedAdDetails {
    std::optional<std::string> AvailableAtDateTimeString;
    std::optional<Models::GeneralResources> Rewards;
};
PELMORA_RECORD(NextRewardedAdDetails, AvailableAtDateTimeString, Rewards);

} // namespace Pelmora::Models
