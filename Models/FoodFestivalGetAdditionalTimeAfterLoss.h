#pragma once
#include <cstdint>

#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// An extra-time offer bought when a festival run's time ran out.
struct FoodFestivalGetAdditionalTimeAfterLoss final : GameplayActionBase {
    static constexpr int32_t Key = 12;
    int32_t UnionKey() const noexcept override { return Key; }

    int32_t FestivalID{};
    int32_t OfferIndex{};
};
PELMORA_DERIVED_RECORD(FoodFestivalGetAdditionalTimeAfterLoss, GameplayActionBase, FestivalID, OfferIndex);

} // namespace Pelmora::Models
