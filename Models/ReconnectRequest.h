#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// Sent on every new connection once the player was authenticated.
struct ReconnectRequest final : Message {
    static constexpr int32_t Key = 23;
    int32_t UnionKey() const noexcept override { return Key; }

    std::optional<std::string> DeviceID;
};
PELMORA_RECORD(ReconnectRequest, DeviceID);

} // namespace Pelmora::Models
