#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/RecordFields.h"
#include "engine/Clock.h"

namespace Pelmora::Models {

// A restaurant or kitchen item owned, with its level.
struct StageItem {
    std::optional<std::string> Name;
    int32_t Level{};
    std::optional<std::string> UpgradeTimeString;
    // The local end time of a restaurant item's upgrade, derived by the stage scene; never on the wire.
    engine::Clock::TimePoint UpgradeDateTime{};
};
PELMORA_RECORD(StageItem, Name, Level, UpgradeTimeString);

} // namespace Pelmora::Models
