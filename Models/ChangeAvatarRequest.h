/*
 * Carries the ID of the chosen avatar as its single field, under key 35; the reply type uses 36.
 */
#pragma once
#include <cstdint>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A new profile avatar.
struct ChangeAvatarRequest final : Message {
    static constexpr int32_t Key = 35;
    int32_t UnionKey() const noexcept override { return Key; }

    int32_t AvatarID{};
};
PELMORA_RECORD(ChangeAvatarRequest, AvatarID);

} // namespace Pelmora::Models
