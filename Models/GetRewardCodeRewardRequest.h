#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A reward code as typed by the player.
struct GetRewardCodeRewardRequest final : Message {
    static constexpr int32_t Key = 8;
    int32_t UnionKey() const noexcept override { return Key; }

    std::optional<std::string> RewardCode;
};
PELMORA_RECORD(GetRewardCodeRewardRequest, RewardCode);

} // namespace Pelmora::Models
