/*
 * Adds one result to ResponseMessage; a default-built reply already holds OK, because `Result{}`
 * is 0, so the other outcome has to be set explicitly.
 */
#pragma once
#include <cstdint>

#include "Models/GoogleSignInResult.h"
#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The outcome of linking a Google address.
struct GoogleSignInResponse final : ResponseMessage {
    static constexpr int32_t Key = 26;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::GoogleSignInResult Result{};
};
PELMORA_DERIVED_RECORD(GoogleSignInResponse, ResponseMessage, Result);

} // namespace Pelmora::Models
