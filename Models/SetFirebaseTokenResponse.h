/*
 * Adds no field of its own to ResponseMessage; the type, under union key 13, is what identifies
 * the reply.
 */
#pragma once
#include <cstdint>

#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// Confirms the push token.
struct SetFirebaseTokenResponse final : ResponseMessage {
    static constexpr int32_t Key = 13;
    int32_t UnionKey() const noexcept override { return Key; }
};
PELMORA_DERIVED_RECORD(SetFirebaseTokenResponse, ResponseMessage);

} // namespace Pelmora::Models
