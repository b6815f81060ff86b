/*
 * Adds no field of its own to ResponseMessage; its union key 15 is what `Message::As` compares to
 * recognise it.
 */
#pragma once
#include <cstdint>

#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// Confirms a follow reward.
struct GetFollowSocialMediaRewardResponse final : ResponseMessage {
    static constexpr int32_t Key = 15;
    int32_t UnionKey() const noexcept override { return Key; }
};
PELMORA_DERIVED_RECORD(GetFollowSocialMediaRewardResponse, ResponseMessage);

} // namespace Pelmora::Models
