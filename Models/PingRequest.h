#pragma once
#include <cstdint>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Probes a candidate server address; an empty map.
struct PingRequest final : Message {
    static constexpr int32_t Key = 10;
    int32_t UnionKey() const noexcept override { return Key; }
};
PELMORA_EMPTY_RECORD(PingRequest);

} // namespace Pelmora::Models
