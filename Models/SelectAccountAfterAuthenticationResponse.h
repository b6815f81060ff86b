/*
 * Carries the server's answer to an account choice, read by the reply handler in
 * AuthenticationManager::SendAccountChoice. When the current account was kept, that handler uses
 * PlayerData alone and ignores the rest.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/GameplayProgress.h"
#include "Models/PlayerData.h"
#include "Models/RecordFields.h"
#include "Models/ResponseMessage.h"

namespace Pelmora::Models {

// The chosen account; with the other account chosen every field replaces the local state.
struct SelectAccountAfterAuthenticationResponse final : ResponseMessage {
    static constexpr int32_t Key = 3;
    int32_t UnionKey() const noexcept override { return Key; }

    int32_t Coin{};
    int32_t Gem{};
    int32_t Level{};
    int32_t XP{};
    // The login code saves this only when it is present and not empty.
    std::optional<std::string> Email;
    bool IsFollowedInstagram{};
    bool IsFollowedTelegram{};
    bool IsFollowedTwitter{};
    std::optional<std::string> Username;
    int32_t AvatarID{};
    // Needed for either choice: without it the login code gives up the connection before changing
    // anything.
    std::optional<Models::PlayerData> PlayerData;
    std::optional<Models::GameplayProgress> GameplayProgress;
};
PELMORA_DERIVED_RECORD(SelectAccountAfterAuthenticationResponse, ResponseMessage, Coin, Gem, Level, XP, Email,
                       IsFollowedInstagram, IsFollowedTelegram, IsFollowedTwitter, Username, AvatarID,
                       PlayerData, GameplayProgress);

} // namespace Pelmora::Models
