/*
 * Adds one optional field to ResponseMessage under union key 7.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "Models/NextRewardedAdDetails.h"
#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The reply to `WatchAdRequest` for the placement `InMenu`.
struct GetInMenuAdRewardResponse final : ResponseMessage {
    static constexpr int32_t Key = 7;
    int32_t UnionKey() const noexcept override { return Key; }

    // Empty when there are no details, so test it before use; the `Models::` prefix is needed
    // because the field hides the type's name.
    std::optional<Models::NextRewardedAdDetails> NextRewardedAdDetails;
};
PELMORA_DERIVED_RECORD(GetInMenuAdRewardResponse, ResponseMessage, NextRewardedAdDetails);

} // namespace Pelmora::Models
