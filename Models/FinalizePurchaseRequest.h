#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/Message.h"
#include "Models/PurchaseMethod.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Asks the server to confirm a completed store or web payment.
struct FinalizePurchaseRequest final : Message {
    static constexpr int32_t Key = 4;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::PurchaseMethod PurchaseMethod{};
    std::optional<std::string> SKU;
    std::optional<std::string> Token;
};
PELMORA_RECORD(FinalizePurchaseRequest, PurchaseMethod, SKU, Token);

} // namespace Pelmora::Models
