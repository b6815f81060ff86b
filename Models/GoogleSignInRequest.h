#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Links the signed-in Google address to the account.
struct GoogleSignInRequest final : Message {
    static constexpr int32_t Key = 25;
    int32_t UnionKey() const noexcept override { return Key; }

    std::optional<std::string> Email;
};
PELMORA_RECORD(GoogleSignInRequest, Email);

} // namespace Pelmora::Models
