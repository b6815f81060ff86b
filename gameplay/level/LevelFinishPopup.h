#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/AdAfterWinLevelConfig.h"
#include "Models/GeneralResources.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "gameplay/level/LevelResult.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"
#include "state/Configs/OutroPage.h"

// The result of a level: the stars won one by one, the money, tips and customers, the
// level's income and the wallet's coins, the extra rewards of a won level and, when the
// server allows it, an ad that grants a bonus. Continue and Return lead back to the stage.
class LevelFinishPopup : public engine::Component {
public:
    // Set at login from the player's split group.
    static inline std::optional<Pelmora::Models::AdAfterWinLevelConfig> AdAfterWinLevelConfig;
    static inline bool CanWatchAdAfterWinLevel = false;

    static constexpr const char* AchievementTutorialID = "Achievement";
    static constexpr const char* GameplaySceneSuffix = "Gameplay";
    static constexpr const char* MainMenuSceneName = "MainMenu";
    static constexpr const char* WinTitleKey = "level_finish_popup_win_title";
    static constexpr const char* LoseTitleKey = "level_finish_popup_lose_title";

    // The level loop's result with the stars it counted.
    void Initialize(const LevelResult& result, int32_t stars,
                    const std::optional<Pelmora::Models::GeneralResources>& extraRewards, bool canWatchAd);
    engine::Routine ActivateStars(int32_t stars);

    void OnAdButtonClick();
    void OnContinueButtonClick();
    void OnReturnButtonClick();
    engine::Routine LoadStageScene(Pelmora::Models::OutroPage page);

    bool isButtonClicked() const { return _isButtonClicked; }

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    engine::Ref<engine::Image> _popupBGImage;
    // The title names the level and whether it was won; a lost level shows its hint where
    // the stars would be.
    engine::Ref<LocalizeRtlText> _titleTextLocalize;
    engine::Ref<engine::GameObject> _loseHint;
    std::string _popupBGLevelWinSprite;
    std::string _popupBGLevelLoseSprite;
    engine::Ref<engine::GameObject> _star1;
    engine::Ref<engine::GameObject> _star2;
    engine::Ref<engine::GameObject> _star3;
    engine::Ref<engine::GameObject> _particles;
    engine::Ref<engine::Text> _gainedMoneyText;
    engine::Ref<engine::Text> _gainedTipText;
    engine::Ref<engine::Text> _servedCustomersText;
    engine::Ref<engine::Text> _notServedCustomersText;
    engine::Ref<engine::Text> _totalIncomeText;
    engine::Ref<engine::Text> _totalCoinText;
    engine::Ref<engine::GameObject> _extraRewardsParent;
    engine::Ref<engine::GameObject> _extraRewardCoin;
    engine::Ref<engine::GameObject> _extraRewardGem;
    engine::Ref<engine::Text> _extraRewardCoinText;
    engine::Ref<engine::Text> _extraRewardGemText;
    engine::Ref<engine::GameObject> _adRewardParent;
    engine::Ref<engine::GameObject> _adRewardIsClaimedTag;
    engine::Ref<engine::GameObject> _adRewardCoin;
    engine::Ref<engine::GameObject> _adRewardGem;
    engine::Ref<engine::Text> _adRewardCoinText;
    engine::Ref<engine::Text> _adRewardGemText;

private:
    bool _isButtonClicked = false;
};
