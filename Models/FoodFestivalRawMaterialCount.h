#pragma once
#include <cstdint>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// An amount of one raw material (inventory, recipes, run rewards).
struct FoodFestivalRawMaterialCount {
    int32_t Id{};
    int32_t Count{};
};
PELMORA_RECORD(FoodFestivalRawMaterialCount, Id, Count);

} // namespace Pelmora::Models
