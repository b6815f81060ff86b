#pragma once
#include <cstdint>

#include "Models/GetRewardCodeRewardResponseResult.h"
#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The outcome of a reward code and what it grants.
struct GetRewardCodeRewardResponse final : ResponseMessage {
    static constexpr int32_t Key = 9;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::GetRewardCodeRewardResponseResult Result{};
    int32_t RewardCoin{};
    int32_t RewardGem{};
};
PELMORA_DERIVED_RECORD(GetRewardCodeRewardResponse, ResponseMessage, Result, RewardCoin, RewardGem);

} // namespace Pelmora::Models
