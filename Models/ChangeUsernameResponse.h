/*
 * Reports how a rename ended through one enumeration value added to the `ResponseMessage` fields.
 */
#pragma once
#include <cstdint>

#include "Models/ChangeUsernameResult.h"
#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The outcome of a name change.
struct ChangeUsernameResponse final : ResponseMessage {
    static constexpr int32_t Key = 34;
    int32_t UnionKey() const noexcept override { return Key; }

    // Starts as 0, which is `OK`, before a result is set.
    Models::ChangeUsernameResult Result{};
};
PELMORA_DERIVED_RECORD(ChangeUsernameResponse, ResponseMessage, Result);

} // namespace Pelmora::Models
