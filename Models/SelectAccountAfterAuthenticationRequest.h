#pragma once
#include <cstdint>
#include <optional>

#include "Models/ClientData.h"
#include "Models/Message.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The player's choice between this device's account and the other one.
struct SelectAccountAfterAuthenticationRequest final : Message {
    static constexpr int32_t Key = 2;
    int32_t UnionKey() const noexcept override { return Key; }

    bool IsOldAccountSelected{};
    bool HasOfflineData{};
    std::optional<Models::ClientData> ClientData;
};
PELMORA_RECORD(SelectAccountAfterAuthenticationRequest, IsOldAccountSelected, HasOfflineData, ClientData);

} // namespace Pelmora::Models
