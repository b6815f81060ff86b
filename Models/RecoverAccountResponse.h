/*
 * Carries a recovery's outcome and the account's totals in one reply.
 */
#pragma once
#include <cstdint>

#include "Models/RecordFields.h"
#include "Models/RecoverAccountResult.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The found account, shown for confirmation.
struct RecoverAccountResponse final : ResponseMessage {
    static constexpr int32_t Key = 28;
    int32_t UnionKey() const noexcept override { return Key; }

    // A number without a member is kept as read, so handle unknown values too.
    Models::RecoverAccountResult Result{};
    int32_t Coin{};
    int32_t Gem{};
    int32_t Level{};
};
// `RequestValidityState` follows `Level` as the fifth key.
PELMORA_DERIVED_RECORD(RecoverAccountResponse, ResponseMessage, Result, Coin, Gem, Level);

} // namespace Pelmora::Models
