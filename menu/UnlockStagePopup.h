#pragma once
#include <optional>
#include <string>

#include "Models/Stage.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"
#include "state/Configs/StageConfig.h"

class StagesManager;

// The popup of a stage that is not open yet: the level it needs, or its price with the buy
// button.
class UnlockStagePopup : public engine::Component {
public:
    static constexpr const char* RequiredLevelKey = "unlock_stage_required_level";
    // The grey tint of a stage the player cannot buy yet.
    static constexpr engine::Color GrayScaleColor{0.55f, 0.55f, 0.55f, 1};

    void Initialize(Pelmora::Models::Stage stage, int32_t requiredLevel);
    void Initialize(const Pelmora::Models::StageConfig& stageConfig);
    void OnBuyButtonClick();

    const std::optional<Pelmora::Models::StageConfig>& stageConfig() const { return _stageConfig; }

    // Set by the scene builder.
    engine::Ref<StagesManager> _stagesManager;  // the stage list that opened it: told of an unlock
    engine::Ref<Popup> _popup;
    engine::Ref<LocalizeRtlText> _titleTextLocalize;
    engine::Ref<LocalizeRtlText> _descriptionTextLocalize;
    engine::Ref<LocalizeRtlText> _requiredLevelTextLocalize;
    engine::Ref<engine::GameObject> _buyButton;
    engine::Ref<engine::GameObject> _requiredLevelGroup;
    engine::Ref<engine::GameObject> _requiredResourcesGroup;
    engine::Ref<engine::GameObject> _coinGroup;
    engine::Ref<engine::GameObject> _plusIcon;
    engine::Ref<engine::GameObject> _gemGroup;
    engine::Ref<engine::Text> _coinText;
    engine::Ref<engine::Text> _gemText;
    engine::Ref<engine::Image> _stageImage;
    std::string _kababiSprite = "StagePictureKababi";
    std::string _pastrySprite = "StagePicturePastry";
    std::string _pizzaSprite = "StagePicturePizza";

private:
    void SetStageData(Pelmora::Models::Stage stage);
    std::optional<Pelmora::Models::StageConfig> _stageConfig;
};
