/*
 * Replies with the base's validity key alone.
 */
#pragma once
#include <cstdint>

#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// Confirms a reconnect.
struct ReconnectResponse final : ResponseMessage {
    static constexpr int32_t Key = 24;
    int32_t UnionKey() const noexcept override { return Key; }
};
// With no members listed, `__VA_OPT__` leaves an empty tuple before the base's fields.
PELMORA_DERIVED_RECORD(ReconnectResponse, ResponseMessage);

} // namespace Pelmora::Models
