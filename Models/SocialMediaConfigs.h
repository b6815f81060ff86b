/*
 * Groups one optional config per network, so a network without settings is absent rather than a
 * config with its switches off.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "Models/RecordFields.h"
#include "Models/SocialMediaConfig.h"

namespace Pelmora::Models {

// The three follow buttons.
struct SocialMediaConfigs {
    std::optional<Models::SocialMediaConfig> Instagram;
    std::optional<Models::SocialMediaConfig> Telegram;
    std::optional<Models::SocialMediaConfig> Twitter;
};
PELMORA_RECORD(SocialMediaConfigs, Instagram, Telegram, Twitter);

} // namespace Pelmora::Models
