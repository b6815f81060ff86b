#pragma once
#include <cstdint>

#include "Models/FinalizePurchaseResponseResult.h"
#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The server's verdict on a purchase; `OK` credits the pack.
struct FinalizePurchaseResponse final : ResponseMessage {
    static constexpr int32_t Key = 5;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::FinalizePurchaseResponseResult Result{};
};
PELMORA_DERIVED_RECORD(FinalizePurchaseResponse, ResponseMessage, Result);

} // namespace Pelmora::Models
