#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The level of a kitchen item or food during a festival run.
struct FoodFestivalItemInitialLevel {
    std::optional<std::string> Name;
    int32_t Level{};
};
PELMORA_RECORD(FoodFestivalItemInitialLevel, Name, Level);

} // namespace Pelmora::Models
