#pragma once
#include <cstdint>

#include "Models/GameplayActionBase.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A festival dish made from raw materials.
struct FoodFestivalMakeDish final : GameplayActionBase {
    static constexpr int32_t Key = 11;
    int32_t UnionKey() const noexcept override { return Key; }

    int32_t FestivalID{};
    int32_t DishID{};
};
PELMORA_DERIVED_RECORD(FoodFestivalMakeDish, GameplayActionBase, FestivalID, DishID);

} // namespace Pelmora::Models
