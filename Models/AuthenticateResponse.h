/*
 * Combines the login outcome with the settings, server time and version information that go with
 * it, on top of the `ResponseMessage` fields. The nested records are optional, so readers must
 * check each one before use.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/AuthenticateResponseResult.h"
#include "Models/GeneralConfigs.h"
#include "Models/PlayerData.h"
#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"
#include "Models/VersionCheckMessages.h"

namespace Pelmora::Models {

// The login reply: server-wide settings, the player's settings and the server time.
struct AuthenticateResponse final : ResponseMessage {
    static constexpr int32_t Key = 1;
    int32_t UnionKey() const noexcept override { return Key; }

    // Starts as 0, which is `OK`, so a default-constructed reply reads as a success until a result
    // is set.
    Models::AuthenticateResponseResult Result{};
    std::optional<Models::GeneralConfigs> GeneralConfigs;
    std::optional<Models::PlayerData> PlayerData;
    // Kept as text; a null text is distinct from an empty one.
    std::optional<std::string> ServerCurrentDateTimeString;
    bool IsNewerVersionAvailable{};
    std::optional<std::string> UpdateButtonURL;
    std::optional<Models::VersionCheckMessages> VersionCheckMessages;
    int32_t RepetitiveAccountLevel{};
};
PELMORA_DERIVED_RECORD(AuthenticateResponse, ResponseMessage, Result, GeneralConfigs, PlayerData,
                       ServerCurrentDateTimeString, IsNewerVersionAvailable, UpdateButtonURL,
                       VersionCheckMessages, RepetitiveAccountLevel);

} // namespace Pelmora::Models
