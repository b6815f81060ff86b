#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// An order pool; each inner array is one order, a list of food names.
struct FoodFestivalOrderTier {
    int32_t Tier{};
    std::optional<std::vector<std::vector<std::string>>> Orders;
};
PELMORA_RECORD(FoodFestivalOrderTier, Tier, Orders);

} // namespace Pelmora::Models
