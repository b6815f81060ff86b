#pragma once
#include <cstdint>
#include <optional>

#include "Models/GeneralResources.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// An extra-time offer of a festival run.
struct FoodFestivalAdditionalTimeAfterLossOffer {
    int32_t Time{};
    std::optional<Models::GeneralResources> RequiredResources;
};
PELMORA_RECORD(FoodFestivalAdditionalTimeAfterLossOffer, Time, RequiredResources);

} // namespace Pelmora::Models
