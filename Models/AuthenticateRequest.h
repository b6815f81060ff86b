/*
 * Bundles two flags and two optional nested records into the login message, which union key 0
 * identifies.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "Models/ClientData.h"
#include "Models/Message.h"
#include "Models/OldPelmoraPlayerData.h"
#include "Models/RecordFields.h"

namespace Pelmora::Models {

// The login request.
struct AuthenticateRequest final : Message {
    static constexpr int32_t Key = 0;
    int32_t UnionKey() const noexcept override { return Key; }

    bool IsFirstAuthentication{};
    bool HasOfflineData{};
    // The member has the same name as its type, so the type needs the `Models::` prefix inside
    // this struct.
    std::optional<Models::ClientData> ClientData;
    std::optional<Models::OldPelmoraPlayerData> OldPelmoraPlayerData;
};
PELMORA_RECORD(AuthenticateRequest, IsFirstAuthentication, HasOfflineData, ClientData, OldPelmoraPlayerData);

} // namespace Pelmora::Models
