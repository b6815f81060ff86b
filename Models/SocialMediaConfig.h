/*
 * Holds two switches and a gem amount; a default-built config has both switches off and no reward.
 */
#pragma once
#include <cstdint>

#include "Models/RecordFields.h"

namespace Pelmora::Models {

// One follow button.
struct SocialMediaConfig {
    bool IsActive{};
    bool IsRewardForFollowingActive{};
    int32_t FollowRewardGem{};
};
PELMORA_RECORD(SocialMediaConfig, IsActive, IsRewardForFollowingActive, FollowRewardGem);

} // namespace Pelmora::Models
