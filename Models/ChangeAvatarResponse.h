/*
 * Adds no fields of its own to `ResponseMessage`, so the record macro gets no names after the
 * base.
 */
#pragma once
#include <cstdint>

#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// Confirms an avatar change.
struct ChangeAvatarResponse final : ResponseMessage {
    static constexpr int32_t Key = 36;
    int32_t UnionKey() const noexcept override { return Key; }
};
PELMORA_DERIVED_RECORD(ChangeAvatarResponse, ResponseMessage);

} // namespace Pelmora::Models
