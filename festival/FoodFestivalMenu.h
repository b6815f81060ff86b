#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Models/FoodFestivalDish.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "festival/FoodFestivalDialoguesManager.h"
#include "festival/FoodFestivalDish.h"
#include "festival/FoodFestivalMakeDish.h"
#include "menu/UnclaimedItemsNotification.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"
#include "shell/PrefabFactory.h"
#include "shell/Timer.h"

// The festival screen: the dishes with their state, how many are made, the all-dishes
// reward, the high score and the time left; the refrigerator, the make-dish screen, the
// story dialogues and the play button that starts a run.
class FoodFestivalMenu : public engine::Component {
public:
    static constexpr const char* HighscoreKey = "food_festival_highscore";
    static constexpr const char* IntroTutorialID = "FoodFestival_Intro";
    static constexpr const char* RunSceneSuffix = "FoodFestival";

    void Initialize(int32_t unseenRawMaterialsCount);
    void InitializeDishes();
    void OnDishClick(const Pelmora::Models::FoodFestivalDish& dish);
    void OnDishMade();
    void OnPlayButtonClick();

    // The run scene of the festival's stage: "<Stage>FoodFestival".
    static std::string RunSceneName();

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    engine::Ref<engine::GameObject> _menuBG;
    engine::Ref<FoodFestivalDialoguesManager> _dialoguesManager;
    engine::Ref<FoodFestivalMakeDish> _makeDishArea;
    engine::Ref<Popup> _helpPopup;
    std::vector<FoodFestivalDish*> _dishes;
    engine::Ref<engine::ScrollRect> _dishesScrollView;
    engine::Ref<PrefabFactory> _dishesPrefabFactory;
    engine::Ref<engine::Image> _madeDishesBarFillImage;
    engine::Ref<engine::Text> _madeDishesProgressText;
    engine::Ref<Timer> _timer;
    engine::Ref<engine::Button> _backButton;
    engine::Ref<UnclaimedItemsNotification> _refrigeratorButtonNotification;
    engine::Ref<LocalizeRtlText> _highscoreTextLocalize;
    engine::Ref<engine::GameObject> _coinRewardObject;
    engine::Ref<engine::GameObject> _gemRewardObject;
    engine::Ref<engine::Text> _coinRewardText;
    engine::Ref<engine::Text> _gemRewardText;
    engine::Ref<engine::HorizontalLayoutGroup> _rewardsLayoutGroup;

private:
    void OnEnable() override;
    engine::Routine NudgeRewardsLayout();
    // The list's content as tall as its rows (never shorter than its view).
    void FitDishListToRows();

    bool _isPlayButtonClicked = false;
};
