/*
 * Holds migrated progress as a map of seven keys, where a missing number reads as 0.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/GameplayProgress.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The progress migrated from the older version's save.
struct OldPelmoraPlayerData {
    int32_t Coin{};
    int32_t Gem{};
    int32_t Level{};
    int32_t XP{};
    std::optional<std::string> FirstVersion;
    std::optional<std::string> CreatedAtDateTimeString;
    // Named like its type, so the type is written with `Models::` to keep the two apart.
    std::optional<Models::GameplayProgress> GameplayProgress;
};
PELMORA_RECORD(OldPelmoraPlayerData, Coin, Gem, Level, XP, FirstVersion, CreatedAtDateTimeString,
               GameplayProgress);

} // namespace Pelmora::Models
