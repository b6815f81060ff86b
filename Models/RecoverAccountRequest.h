#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Asks for, or confirms, taking over the account of a Google address.
struct RecoverAccountRequest final : Message {
    static constexpr int32_t Key = 27;
    int32_t UnionKey() const noexcept override { return Key; }

    std::optional<std::string> Email;
    bool IsAccountApprovedByPlayer{};
};
PELMORA_RECORD(RecoverAccountRequest, Email, IsAccountApprovedByPlayer);

} // namespace Pelmora::Models
