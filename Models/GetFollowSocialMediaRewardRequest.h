#pragma once
#include <cstdint>

#include "Models/Message.h"
#include "Models/RecordFields.h"
#include "Models/SocialMedia.h"

namespace Pelmora::Models {

// The follow button of a social network was pressed.
struct GetFollowSocialMediaRewardRequest final : Message {
    static constexpr int32_t Key = 14;
    int32_t UnionKey() const noexcept override { return Key; }

    Models::SocialMedia SocialMedia{};
};
PELMORA_RECORD(GetFollowSocialMediaRewardRequest, SocialMedia);

} // namespace Pelmora::Models
