#pragma once
#include <cstdint>
#include <optional>

#include "Models/Event.h"
#include "Models/FoodFestivalConfig.h"
#include "Models/RecordFields.h"
#include "Models/Stage.h"

namespace Pelmora::Models {

// The timed food festival and its rules.
struct FoodFestival : Event {
    Models::Stage Stage{};
    std::optional<Models::FoodFestivalConfig> FoodFestivalConfig;
};
PELMORA_DERIVED_RECORD(FoodFestival, Event, Stage, FoodFestivalConfig);

} // namespace Pelmora::Models
