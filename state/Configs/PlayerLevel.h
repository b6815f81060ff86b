#pragma once
#include <cstdint>
#include <optional>

#include "Models/GeneralResources.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// One row of the player-level table: the experience from the level before, and the rewards.
struct PlayerLevel {
    int32_t Level = 0;
    int32_t RequiredXP = 0;
    std::optional<GeneralResources> Rewards;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::PlayerLevel> {
    using R = Pelmora::Models::PlayerLevel;
    static constexpr auto fields = std::make_tuple(
        PELMORA_JSON_FIELD(R, Level), PELMORA_JSON_FIELD(R, RequiredXP), PELMORA_JSON_FIELD(R, Rewards));
};
