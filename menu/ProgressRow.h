#pragma once
#include <cstdint>
#include <string>

#include "Models/GeneralResources.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/LocalizeRtlText.h"

// What a row of the task list and a row of the achievements popup share: the background
// that shows a reachable claim, the rewards, the claim button or the progress bar, and the
// claimed face. Each row type fills in its own texts and claims on its own.
class ProgressRow : public engine::Component {
public:
    // Set by the scene builder.
    engine::Ref<engine::Image> _itemBGImage;
    std::string _canBeClaimedSprite = "TaskRowReached";
    std::string _notReachedSprite = "TaskRowNotReached";
    engine::Ref<LocalizeRtlText> _descriptionLocalize;
    engine::Ref<engine::GameObject> _claimedUI;
    engine::Ref<engine::GameObject> _notClaimedUI;
    engine::Ref<engine::GameObject> _xpReward;
    engine::Ref<engine::GameObject> _coinReward;
    engine::Ref<engine::GameObject> _gemReward;
    engine::Ref<engine::Text> _xpRewardText;
    engine::Ref<engine::Text> _coinRewardText;
    engine::Ref<engine::Text> _gemRewardText;
    engine::Ref<engine::GameObject> _claimButton;
    engine::Ref<engine::GameObject> _progressBar;
    engine::Ref<engine::Image> _progressBarFillImage;
    engine::Ref<engine::Text> _progressAmountText;

protected:
    // Shows `progress` of `required`; a claim is offered once it is reached and not yet claimed.
    void ShowProgress(int32_t progress, int32_t required, bool claimed, int32_t rewardXP,
                      const Pelmora::Models::GeneralResources& rewards);
};
