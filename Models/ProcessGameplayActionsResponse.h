#pragma once
#include <cstdint>

#include "Models/ProcessGameplayActionsResponseResult.h"
#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The server's verdict on a batch and the player's totals after it.
struct ProcessGameplayActionsResponse final : ResponseMessage {
    static constexpr int32_t Key = 19;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::ProcessGameplayActionsResponseResult Result{};
    int32_t Coin{};
    int32_t Gem{};
    int32_t Level{};
    int32_t XP{};
};
PELMORA_DERIVED_RECORD(ProcessGameplayActionsResponse, ResponseMessage, Result, Coin, Gem, Level, XP);

} // namespace Pelmora::Models
