#pragma once
#include <optional>
#include <string>

#include "Models/Stage.h"
#include "Models/TaskData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/LocalizeRtlText.h"
#include "state/Configs/StageTask.h"

// One row of the stage's task list. Not the configuration record.
class StageTask : public engine::Component {
public:
    void Initialize(Pelmora::Models::Stage stage, const Pelmora::Models::StageTask& taskData,
                    const std::optional<Pelmora::Models::TaskData>& taskProgressData);
    void OnClaimButtonClick();

    const Pelmora::Models::StageTask& taskData() const { return _taskData; }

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

private:
    Pelmora::Models::Stage _stage = Pelmora::Models::Stage::Tarvashi;
    Pelmora::Models::StageTask _taskData;
    std::optional<Pelmora::Models::TaskData> _taskProgressData;
};
