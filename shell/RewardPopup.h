#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Models/GeneralResources.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Signal.h"
#include "engine/Text.h"
#include "state/ILevelUpRewardPresenter.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"

enum class RewardPopupIcon : int32_t { GiftBox = 0, LevelUp = 1, WelcomeBackReward = 2, FoodFestival = 3 };

// Shows a reward of coins and gems with a claim button; the claim flies the coins and
// gems into the menu header, closes, and runs the caller's after-claim action. The popup
// last woken shows the rewards of a level-up.
class RewardPopup : public engine::Component, private ILevelUpRewardPresenter {
public:
    static inline engine::Ref<RewardPopup> Instance;

    // Raised as a reward is claimed, before the popup closes: the coins and gems and where
    // their pictures are (none: no particles for that currency). Order 0: the main menu's
    // header flies coin and gem particles from there.
    static engine::Signal<int32_t, int32_t, std::optional<engine::Vector3>, std::optional<engine::Vector3>>&
    Claimed();

    void Initialize(RewardPopupIcon icon, int32_t coin, int32_t gem, const std::string& titleKey,
                    const std::string& descriptionKey, std::function<void()> afterClaimedAction, bool giveRewards,
                    const std::vector<std::string>& descriptionReplaceStrings = {});
    void Initialize(RewardPopupIcon icon, const std::optional<Pelmora::Models::GeneralResources>& generalResources,
                    const std::string& titleKey, const std::string& descriptionKey,
                    std::function<void()> afterClaimedAction, bool giveRewards,
                    const std::vector<std::string>& descriptionReplaceStrings = {});

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    engine::Ref<LocalizeRtlText> _titleTextLocalize;
    engine::Ref<LocalizeRtlText> _descriptionTextLocalize;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Image> _iconImage;
    std::string _giftBoxIconSprite = "GiftBoxIcon";
    std::string _levelUpIconSprite = "LevelUpIcon";
    std::string _welcomeBackRewardIconSprite = "WelcomeBackRewardIcon";
    std::string _foodFestivalIconSprite = "FoodFestivalIcon";
    engine::Ref<engine::GameObject> _coinRewardObject;
    engine::Ref<engine::GameObject> _plusIconObject;
    engine::Ref<engine::GameObject> _gemRewardObject;
    engine::Ref<engine::Text> _coinRewardText;
    engine::Ref<engine::Text> _gemRewardText;

private:
    void Awake() override;
    void OnDestroy() override;
    void Claim(int32_t coin, int32_t gem, const std::function<void()>& afterClaimedAction);
    void PresentLevelUpRewards(int32_t newLevel,
                               const std::optional<Pelmora::Models::GeneralResources>& rewards) override;
    int _shown = 0;
    int _claimed = 0;
};
