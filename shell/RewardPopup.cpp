/*
 * Shows a reward with icon, amounts and localized texts, and lets the player claim it once.
 * Initialize fills the popup, credits the reward if asked to, rewires the claim button and opens
 * the popup. The claim then raises Claimed with the amounts and their screen objects' positions,
 * closes the popup and runs the caller's action. Awake makes the popup reachable through Instance
 * and registers it as the presenter of level-up rewards; OnDestroy undoes both.
 */
#include "shell/RewardPopup.h"

#include "engine/Log.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "engine/Runtime.h"


namespace {
constexpr const char* LevelUpTitleKey = "reward_popup_level_up_title";
constexpr const char* LevelUpDescriptionKey = "reward_popup_level_up_description";
} // namespace

void RewardPopup::Awake() {
    Instance = this;
    LevelUpManager::SetRewardPresenter(this);
}

// One signal shared by all callers, created on first use. A position is empty when its amount is
// not positive or its reward object is not set.
engine::Signal<int32_t, int32_t, std::optional<engine::Vector3>, std::optional<engine::Vector3>>&
RewardPopup::Claimed() {
    static engine::Signal<int32_t, int32_t, std::optional<engine::Vector3>, std::optional<engine::Vector3>> signal;
    return signal;
}

// The new level is the only replacement text for the description. The rewards are credited as the
// popup opens, and no action follows the claim.
void RewardPopup::PresentLevelUpRewards(int32_t newLevel,
                                        const std::optional<Pelmora::Models::GeneralResources>& rewards) {
    Initialize(RewardPopupIcon::LevelUp, rewards, LevelUpTitleKey, LevelUpDescriptionKey, nullptr, true,
               {std::to_string(newLevel)});
}

void RewardPopup::OnDestroy() {
    LevelUpManager::ClearRewardPresenter(this);
    // Another popup may have taken over Instance in its own Awake; that one must stay.
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void RewardPopup::Initialize(RewardPopupIcon icon, const std::optional<Pelmora::Models::GeneralResources>& generalResources,
                             const std::string& titleKey, const std::string& descriptionKey,
                             std::function<void()> afterClaimedAction, bool giveRewards,
                             const std::vector<std::string>& descriptionReplaceStrings) {
    // Absent resources are treated as a default-constructed set, and the popup is still shown.
    Pelmora::Models::GeneralResources r = generalResources.value_or(Pelmora::Models::GeneralResources{});
    Initialize(icon, r.Coin, r.Gem, titleKey, descriptionKey, std::move(afterClaimedAction), giveRewards,
               descriptionReplaceStrings);
}

void RewardPopup::Initialize(RewardPopupIcon icon, int32_t coin, int32_t gem, const std::string& titleKey,
                             const std::string& descriptionKey, std::function<void()> afterClaimedAction,
                             bool giveRewards, const std::vector<std::string>& descriptionReplaceStrings) {
    if (_iconImage) {
        switch (icon) {
        case RewardPopupIcon::LevelUp: _iconImage->sprite = _levelUpIconSprite; break;
        case RewardPopupIcon::WelcomeBackReward: _iconImage->sprite = _welcomeBackRewardIconSprite; break;
        case RewardPopupIcon::FoodFestival: _iconImage->sprite = _foodFestivalIconSprite; break;
        // Any other icon value falls back to the gift box.
        default: _iconImage->sprite = _giftBoxIconSprite; break;
        }
    }
    if (_coinRewardObject) {
        _coinRewardObject->SetActive(coin > 0);
    }
    if (_gemRewardObject) {
        _gemRewardObject->SetActive(gem > 0);
    }
    if (_plusIconObject) {
        // The plus sign joins two amounts, so it shows only when both are visible: 50 coins and 0
        // gems show the coins alone.
        _plusIconObject->SetActive(coin > 0 && gem > 0);
    }
    if (_coinRewardText) {
        _coinRewardText->text = std::to_string(coin);
    }
    if (_gemRewardText) {
        _gemRewardText->text = std::to_string(gem);
    }
    if (_titleTextLocalize) {
        _titleTextLocalize->SetKey(titleKey, {});
    }
    if (_descriptionTextLocalize) {
        _descriptionTextLocalize->SetKey(descriptionKey, descriptionReplaceStrings);
    }
    if (giveRewards) {
        // Credited when the popup is shown, not when it is claimed, so the reward does not depend
        // on the tap. Claim itself credits nothing.
        GeneralResourcesManager::GiveRewardToPlayer(coin, gem);
    }
    // Numbers each showing. For the first, show is 1 and _claimed 0, so a tap passes and sets
    // _claimed to 1; a second tap fails 1 < 1. The next Initialize makes show 2, and claiming
    // works again.
    int show = ++_shown;
    if (_claimButton) {
        // The listener holds this reward's amounts and action; one left from an earlier reward
        // that was never claimed would fire along with it.
        _claimButton->onClick.RemoveAllListeners();
        engine::Ref<RewardPopup> self(this);
        _claimButton->onClick.AddListener([self, show, coin, gem, afterClaimedAction] {
            // One claim per reward shown: a second tap during the closing does nothing.
            if (self && self->_claimed < show) {
                self->_claimed = show;
                self->Claim(coin, gem, afterClaimedAction);
            }
        });
    }
    if (_popup) {
        _popup->EnablePopup();
    }
}

void RewardPopup::Claim(int32_t coin, int32_t gem, const std::function<void()>& afterClaimedAction) {
    // With no menu header (a level's popup) the claim goes on without particles.
    std::optional<engine::Vector3> coinFrom;
    std::optional<engine::Vector3> gemFrom;
    // The positions are read before DisablePopup starts shrinking the panel, so they are those the
    // player saw.
    if (coin > 0 && _coinRewardObject) {
        coinFrom = _coinRewardObject->transform().position();
    }
    if (gem > 0 && _gemRewardObject) {
        gemFrom = _gemRewardObject->transform().position();
    }
    Claimed().Raise(coin, gem, coinFrom, gemFrom);
    if (_popup) {
        _popup->DisablePopup();
    }
    if (afterClaimedAction) {
        // Runs right after the closing has started, without waiting for its animation to end.
        afterClaimedAction();
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    RewardPopup::Instance.reset();
}};
} // namespace
