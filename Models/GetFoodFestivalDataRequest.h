/*
 * Sends a single flag, false by default, that asks for the player's own festival data as well as
 * the festival.
 */
#pragma once
#include <cstdint>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Fetches the running food festival.
struct GetFoodFestivalDataRequest final : Message {
    static constexpr int32_t Key = 29;
    int32_t UnionKey() const noexcept override { return Key; }

    bool IsFetchingPlayerDataRequired{};
};
PELMORA_RECORD(GetFoodFestivalDataRequest, IsFetchingPlayerDataRequired);

} // namespace Pelmora::Models
