#pragma once
#include <optional>
#include <string>

#include "Models/AchievementData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/LocalizeRtlText.h"
#include "state/Configs/Achievement.h"

// One row of the achievements popup. Not the configuration record.
class Achievement : public engine::Component {
public:
    void Initialize(const Pelmora::Models::Achievement& achievementData,
                    const std::optional<Pelmora::Models::AchievementData>& achievementProgressData);
    void OnClaimButtonClick();

    const Pelmora::Models::Achievement& achievementData() const { return _achievementData; }

    // Set by the scene builder.
    engine::Ref<engine::Image> _itemBGImage;
    std::string _canBeClaimedSprite = "TaskRowReached";
    std::string _notReachedSprite = "TaskRowNotReached";
    engine::Ref<LocalizeRtlText> _titleLocalize;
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

private:
    Pelmora::Models::Achievement _achievementData;
    std::optional<Pelmora::Models::AchievementData> _achievementProgressData;
};
