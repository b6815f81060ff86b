/*
 * Holds the conditions for opening one stage, with the member list for the JSON mapping.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "Models/GeneralResources.h"
#include "Models/Stage.h"
#include "state/Configs/JsonMapping.h"

namespace Pelmora::Models {

// What opening a stage needs.
struct StageConfig {
    // A default-built config already names a real stage, so finding Tarvashi here does not prove
    // that a name was read.
    Stage Name = Stage::Tarvashi;
    int32_t MinRequiredLevel = 0;
    std::optional<GeneralResources> UnlockRequiredResources;
    int32_t RefillableFoodInitialCount = 0;
};

} // namespace Pelmora::Models

template <> struct JsonFields<Pelmora::Models::StageConfig> {
    using R = Pelmora::Models::StageConfig;
    static constexpr auto fields = std::make_tuple(
        PELMORA_JSON_FIELD(R, Name), PELMORA_JSON_FIELD(R, MinRequiredLevel),
        PELMORA_JSON_FIELD(R, UnlockRequiredResources), PELMORA_JSON_FIELD(R, RefillableFoodInitialCount));
};
