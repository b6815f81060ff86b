/*
 * Carries the wanted profile name as its single field; a null name stays distinct from an empty
 * one.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// A new profile name.
struct ChangeUsernameRequest final : Message {
    static constexpr int32_t Key = 33;
    int32_t UnionKey() const noexcept override { return Key; }

    std::optional<std::string> NewUsername;
};
PELMORA_RECORD(ChangeUsernameRequest, NewUsername);

} // namespace Pelmora::Models
