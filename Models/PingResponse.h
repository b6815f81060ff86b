#pragma once
#include <cstdint>

#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// Any valid reply counts as the address answering.
struct PingResponse final : ResponseMessage {
    static constexpr int32_t Key = 11;
    int32_t UnionKey() const noexcept override { return Key; }

    bool HasConnection{};
};
PELMORA_DERIVED_RECORD(PingResponse, ResponseMessage, HasConnection);

} // namespace Pelmora::Models
