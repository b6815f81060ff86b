#pragma once
#include <cstdint>

#include "Models/SocialMedia.h"
#include "Models/SocialMediaConfig.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "menu/OutstandingRequest.h"

// One social-network button: it opens the game's page there and, the first time, asks the
// server for the gems of the follow reward.
class SocialMediaButton : public engine::Component {
public:
    void Initialize(Pelmora::Models::SocialMedia socialMedia, const Pelmora::Models::SocialMediaConfig& config,
                    bool isFollowed);
    void OnButtonClick();
    bool IsClaimedShown() const { return _claimedObject && _claimedObject->activeSelf(); }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _buttonObject;
    engine::Ref<engine::GameObject> _claimedObject;
    engine::Ref<engine::GameObject> _followRewardObject;
    engine::Ref<engine::Text> _followRewardGemAmountText;

private:
    void ShowClaimed(bool claimed);

    Pelmora::Models::SocialMedia _socialMedia = Pelmora::Models::SocialMedia::Instagram;
    int32_t _rewardGemAmount = 0;
    OutstandingRequest _request;
};
