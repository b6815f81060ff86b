#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Models/FoodFestivalFinishRun.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "festival/FoodFestivalFinishRunPopupRawMaterial.h"
#include "shell/Popup.h"
#include "shell/PrefabFactory.h"

// The results of a festival run: served and unserved customers, the run's time and the
// rewards it gave (coins, gems, raw materials), or a line saying there were none.
// Continue returns to the main menu.
class FoodFestivalFinishRunPopup : public engine::Component {
public:
    static constexpr const char* MainMenuSceneName = "MainMenu";

    void Initialize(int32_t notServedCustomers, const Pelmora::Models::FoodFestivalFinishRun& run);
    void OnContinueButtonClick();

    // Seconds as "mm:ss", the minutes of the hour only.
    static std::string FormatTotalTime(int32_t totalSeconds);
    bool isButtonClicked() const { return _isButtonClicked; }

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    engine::Ref<engine::GameObject> _winParticles;
    engine::Ref<engine::VerticalLayoutGroup> _layoutGroup;
    engine::Ref<engine::Text> _servedCustomersText;
    engine::Ref<engine::Text> _notServedCustomersText;
    engine::Ref<engine::Text> _totalTimeText;
    engine::Ref<engine::GameObject> _rewardsObject;
    engine::Ref<engine::GameObject> _rewardsTitleObject;
    engine::Ref<engine::GameObject> _noRewardsTextObject;
    engine::Ref<engine::GameObject> _coinRewardObject;
    engine::Ref<engine::GameObject> _gemRewardObject;
    engine::Ref<engine::Text> _coinRewardAmountText;
    engine::Ref<engine::Text> _gemRewardAmountText;
    std::vector<FoodFestivalFinishRunPopupRawMaterial*> _rawMaterials;  // the first is the template row
    engine::Ref<PrefabFactory> _rawMaterialsPrefabFactory;

private:
    bool _isButtonClicked = false;
};
