/*
 * Drives a festival run from its start popup to its results. StartLevel listens for the
 * countdown's end and enters the first difficulty level; once the popup has played, the header
 * gets its seconds and the shift begins. From then on ToGetNextCustomer feeds the spots, and
 * OnCustomerReleased turns each departure into counts, bonus seconds and level steps. When the
 * countdown ends the game is paused while more time may be offered for a price; without a purchase
 * the run finishes. RecordResult fills _run, which ShowResult then reads.
 */
#include "festival/FoodFestivalGameplayManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Models/FoodFestivalFinishRun.h"
#include "Models/FoodFestivalGetAdditionalTimeAfterLoss.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "festival/FoodFestivalFinishRunRewardsGenerator.h"
#include "festival/FoodFestivalGameplayCustomerCreator.h"
#include "festival/FoodFestivalManager.h"
#include "shell/DialogPopup.h"
#include "state/GameplayActionsManager.h"
#include "state/GeneralResourcesManager.h"

using namespace engine;
using namespace Pelmora::Models;

namespace {

// Null both when no festival is held and when the held one has no config. The pointer looks into
// FoodFestivalData, so each method fetches it anew instead of keeping it.
const FoodFestivalConfig* HeldConfig() {
    const auto& festival = FoodFestivalManager::FoodFestivalData;
    return festival && festival->FoodFestivalConfig ? &*festival->FoodFestivalConfig : nullptr;
}

// The empty list is static so that the returned reference stays valid. A list that is present is
// returned by reference into the argument, so the optional must outlive the use.
template <class T> const std::vector<T>& OrEmpty(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> none;
    return list ? *list : none;
}

} // namespace

void FoodFestivalGameplayManager::Awake() {
    Instance = this;
}

void FoodFestivalGameplayManager::OnDestroy() {
    // A newer manager may already have taken Instance in its Awake; the older one's end must not
    // clear it.
    if (Instance == this) {
        Instance = nullptr;
    }
    IsInGameplay = false;
    // A scene left while the time-over question was open must not leave the game paused.
    ReleaseTimeOverPause();
}

void FoodFestivalGameplayManager::StartLevel() {
    const FoodFestivalConfig* config = HeldConfig();
    if (!config) {
        Log::Error("The festival run cannot start: no festival is held");
        return;
    }
    Ref<FoodFestivalGameplayManager> self(this);
    ConnectCustomerRow();
    // No level is set yet, so this enters the first one. It has to happen before customers are
    // asked for, since ToGetNextCustomer sends none without a level.
    IncreaseDifficultyLevel();
    if (_headerManager) {
        _headerManager->onTimeOver.AddListener([self] {
            if (self) {
                self->OnTimeOver();
            }
        });
    }
    auto played = [self] {
        if (self) {
            self->OnStartPopupPlayed();
        }
    };
    if (_startPopup) {
        _startPopup->Initialize(OrEmpty(config->Milestones), played);
    } else {
        // Without a popup the same callback runs at once, so the shift begins either way.
        played();
    }
}

void FoodFestivalGameplayManager::OnStartPopupPlayed() {
    const FoodFestivalConfig* config = HeldConfig();
    // Looked up again because the festival data may have changed while the popup played; without a
    // config the shift does not begin.
    if (!config) {
        return;
    }
    if (_headerManager) {
        _headerManager->Initialize(config->GameplayInitialTime, OrEmpty(config->Milestones));
    }
    BeginShift();
}

void FoodFestivalGameplayManager::IncreaseDifficultyLevel() {
    // Reset before the early returns, so on the last level the count also starts over each time
    // its requirement is met.
    _servedCustomersInCurrentDifficulty = 0;
    const FoodFestivalConfig* config = HeldConfig();
    if (!config) {
        return;
    }
    const auto& levels = OrEmpty(config->DifficultyLevels);
    if (levels.empty()) {
        return;
    }
    size_t next = 0;
    // With five levels numbered 0 to 4, level 2 leads to index 3, while level 4 gives 5, which is
    // past the end, and the current level stays. The sum is made in 64 bits so that the largest
    // level number cannot overflow.
    if (_currentDifficultyLevel) {
        // The next step is found by the current step's number, not by its place in the list.
        const int64_t index = std::max<int64_t>(0, static_cast<int64_t>(_currentDifficultyLevel->Level) + 1);
        if (index >= static_cast<int64_t>(levels.size())) {
            return;
        }
        next = static_cast<size_t>(index);
    }
    // Stored as a copy, so the level in force does not depend on the festival's list staying in
    // place.
    _currentDifficultyLevel = levels[next];
    if (_customerSpotsManager) {
        _customerSpotsManager->SetCustomerSpotsValues(
            _currentDifficultyLevel->CustomerStepDuration, CustomerTipRatio,
            _currentDifficultyLevel->OrderCompletionCustomerTimeIncrease);
    }
}

void FoodFestivalGameplayManager::OnTimeOver() {
    // A second signal while the question is open, or one after the finish, is ignored, so one push
    // is matched by one pop.
    if (isLevelFinished() || _holdsTimeOverPause) {
        return;
    }
    Time::PushPause();
    _holdsTimeOverPause = true;
    const FoodFestivalConfig* config = HeldConfig();
    // Either branch yields a temporary that the reference keeps alive until this method returns.
    // An offer taken from the list below is therefore good only during this call, and the dialog's
    // callback captures its own copy.
    const auto& milestones = config ? OrEmpty(config->Milestones) : std::vector<FoodFestivalMilestone>{};
    const auto& offers = config ? OrEmpty(config->AdditionalTimeAfterLossOffers)
                                : std::vector<FoodFestivalAdditionalTimeAfterLossOffer>{};
    // The last milestone is the goal. With milestones at 5, 10 and 20 customers, 19 served may
    // still bring an offer and 20 ends the run; a festival without milestones counts as reached.
    const bool goalReached =
        milestones.empty() || _servedCustomerCount >= milestones.back().RequiredCustomers;
    if (!goalReached && !offers.empty()) {
        const size_t index = static_cast<size_t>(std::clamp<int32_t>(
            _nextAdditionalTimeAfterLossOfferIndex, 0, static_cast<int32_t>(offers.size()) - 1));
        const FoodFestivalAdditionalTimeAfterLossOffer& offer = offers[index];
        // An offer the player cannot pay for is not shown; the run goes straight to its finish.
        if (GeneralResourcesManager::CheckHasEnoughResources(offer.RequiredResources, false)) {
            AskForAdditionalTime(offer);
            return;
        }
    }
    CheckLevelFinished();
}

void FoodFestivalGameplayManager::AskForAdditionalTime(
    const FoodFestivalAdditionalTimeAfterLossOffer& offer) {
    // The pause from OnTimeOver is still held here. Each way out lets go of it, through
    // CheckLevelFinished or through the accepted offer.
    DialogPopup* dialog = DialogPopup::Instance.get();
    if (!dialog) {
        Log::Warning("The festival run's time is over and no dialog can offer more: the run ends");
        CheckLevelFinished();
        return;
    }
    const int32_t coins = offer.RequiredResources ? offer.RequiredResources->Coin : 0;
    const int32_t gems = offer.RequiredResources ? offer.RequiredResources->Gem : 0;
    const std::string time = std::to_string(offer.Time);
    // The gem wording is the default and also serves an offer that costs nothing. The replacements
    // run price first, then time: 100 coins, no gems and 30 seconds pick the coin message with
    // "100" and "30".
    std::string messageKey = TimeOverGemMessageKey;
    std::vector<std::string> replace{std::to_string(gems), time};
    DialogPopupIcon icon = DialogPopupIcon::Gem;
    if (coins > 0 && gems > 0) {
        messageKey = TimeOverCoinAndGemMessageKey;
        replace = {std::to_string(coins), std::to_string(gems), time};
    } else if (coins > 0) {
        messageKey = TimeOverCoinMessageKey;
        replace = {std::to_string(coins), time};
        icon = DialogPopupIcon::Coin;
    }
    Ref<FoodFestivalGameplayManager> self(this);
    dialog->ShowMessageWithYesNoButtons(
        icon,
        [self, offer] {
            if (!self) {
                return;
            }
            // The wallet may have changed while the question was open (a server reply): the
            // price is only taken when it can still be paid.
            if (GeneralResourcesManager::CheckHasEnoughResources(offer.RequiredResources, false)) {
                self->OnAcceptAdditionalTimeOffer(offer);
            } else {
                self->CheckLevelFinished();
            }
        },
        [self] {
            if (self) {
                self->CheckLevelFinished();
            }
        },
        TimeOverTitleKey, messageKey, replace);
}

void FoodFestivalGameplayManager::OnAcceptAdditionalTimeOffer(
    const FoodFestivalAdditionalTimeAfterLossOffer& offer) {
    // The level may have finished while the question was open: nothing is bought then, but the
    // pause must still end.
    if (isLevelFinished()) {
        ReleaseTimeOverPause();
        return;
    }
    const FoodFestivalConfig* config = HeldConfig();
    const int32_t offerCount =
        config ? static_cast<int32_t>(OrEmpty(config->AdditionalTimeAfterLossOffers).size()) : 0;
    {
        // The queued purchase and the payment are one step.
        PlayerPrefsBatch batch;
        auto action = std::make_unique<FoodFestivalGetAdditionalTimeAfterLoss>();
        action->FestivalID =
            FoodFestivalManager::FoodFestivalData ? FoodFestivalManager::FoodFestivalData->ID : 0;
        // Queued before the index moves on below, so the action names the offer that was bought.
        action->OfferIndex = _nextAdditionalTimeAfterLossOfferIndex;
        GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
        GeneralResourcesManager::DecreasePlayerResources(offer.RequiredResources);
    }
    ++_usedAdditionalTimeAfterLossOffers;
    // The last offer repeats: with three offers the index goes 0, 1, 2, 2. The inner max keeps it
    // at 0 when the list is empty or gone.
    _nextAdditionalTimeAfterLossOfferIndex =
        std::min(_nextAdditionalTimeAfterLossOfferIndex + 1, std::max(0, offerCount - 1));
    if (_headerManager) {
        // False because bought seconds are not a served customer and must not move the bar.
        _headerManager->IncreaseTime(static_cast<float>(offer.Time), false, Vector3{});
    }
    ReleaseTimeOverPause();
}

void FoodFestivalGameplayManager::ReleaseTimeOverPause() {
    // Pops only a pause this manager pushed, so the finish, a purchase and OnDestroy can each call
    // it without popping twice.
    if (_holdsTimeOverPause) {
        _holdsTimeOverPause = false;
        Time::PopPause();
    }
}

void FoodFestivalGameplayManager::CheckLevelFinished() {
    ReleaseTimeOverPause();
    CheckFinishLevel();
}

// The inventory, the high score, the queued result and the wallet agree after a kill at any
// point (the loop's finish batch).
void FoodFestivalGameplayManager::RecordResult() {
    // Works on the member itself, cleared first so that nothing of an earlier result remains;
    // ShowResult reads it later.
    FoodFestivalFinishRun& run = _run;
    run = FoodFestivalFinishRun{};
    run.FestivalID = FoodFestivalManager::FoodFestivalData ? FoodFestivalManager::FoodFestivalData->ID : 0;
    run.ServedCustomers = _servedCustomerCount;
    run.TotalTime = _headerManager ? _headerManager->TotalTime() : 0;
    run.UsedAdditionalTimeOfferCount = _usedAdditionalTimeAfterLossOffers;
    run.RawMaterialRewards = std::vector<FoodFestivalRawMaterialCount>{};
    run.CoinReward = 0;
    run.GemReward = 0;
    // The rewards must be drawn first, since the inventory, the queued action and the wallet below
    // all take them from the run. The action gets a copy, which leaves _run in place.
    FoodFestivalFinishRunRewardsGenerator::GenerateRewards(run);
    FoodFestivalManager::OnFinishRun(OrEmpty(run.RawMaterialRewards), _servedCustomerCount);
    GameplayActionsManager::ProcessGameplayAction(std::make_unique<FoodFestivalFinishRun>(run), true);
    GeneralResourcesManager::GiveRewardToPlayer(run.CoinReward, run.GemReward);
}

void FoodFestivalGameplayManager::ShowResult() {
    const FoodFestivalFinishRun& run = _run;
    // The unserved count comes from the member because RecordResult does not put it in the run.
    Log::Info("Food festival run finished: " + std::to_string(run.ServedCustomers) + " customers served, " +
              std::to_string(_notServedCustomerCount) + " not served, " + std::to_string(run.TotalTime) +
              " s, " + std::to_string(run.UsedAdditionalTimeOfferCount) + " offers bought");
    if (_headerManager) {
        _headerManager->MoveUp();
    }
    if (_finishRunPopup) {
        _finishRunPopup->Initialize(_notServedCustomerCount, run);
    }
}

void FoodFestivalGameplayManager::ToGetNextCustomer(int32_t spotIndex) {
    if (isLevelFinished() || !_currentDifficultyLevel) {
        return;
    }
    const FoodFestivalConfig* config = HeldConfig();
    if (!config) {
        return;
    }
    // Made from the level in force at the moment of asking, so a step up affects later customers
    // only. The entry may also be a pause at the spot.
    const Customer customer = FoodFestivalGameplayCustomerCreator::CreateCustomer(
        *_currentDifficultyLevel, OrEmpty(config->OrderTiers));
    if (_customerSpotsManager) {
        _customerSpotsManager->SendNextCustomerBySpot(spotIndex, customer);
    }
}

void FoodFestivalGameplayManager::OnCustomerReleased(const CustomerRelease& release) {
    const bool isServed = release.IsServed;
    const int32_t servedOrdersCount = release.ServedOrdersCount;
    const int32_t tip = release.Tip;
    const Vector3 moneyPosition = release.MoneyPosition;
    if (isLevelFinished() || !_currentDifficultyLevel) {
        return;
    }
    // The level in force when the customer left decides the bonus and the step up.
    const std::vector<float> bonusTimes = OrEmpty(_currentDifficultyLevel->CustomerServedBonusTimes);
    float bonus = 0;
    if (isServed) {
        ++_servedCustomerCount;
        // A fully served customer earns the last bonus in the list, plus the tip bonus for a tip
        // of at least 1. With bonuses 2, 4 and 7 and a tip bonus of 1, that is 8 seconds. It is
        // worked out before the step up below replaces the level.
        bonus = bonusTimes.empty() ? 0.0f : bonusTimes.back();
        if (tip >= 1) {
            bonus += _currentDifficultyLevel->CustomerServedBonusTipTime;
        }
        ++_servedCustomersInCurrentDifficulty;
        // With a requirement of 5, the fifth customer served on this level steps up, and
        // IncreaseDifficultyLevel sets the count back to 0.
        if (_servedCustomersInCurrentDifficulty >=
            _currentDifficultyLevel->RequiredCustomersToBeServedToLevelUp) {
            IncreaseDifficultyLevel();
            if (_upgradePopup) {
                _upgradePopup->Initialize();
            }
        }
    } else {
        ++_notServedCustomerCount;
        if (servedOrdersCount >= 1 && !bonusTimes.empty()) {
            // An unserved customer earns by the orders already filled: with bonuses 2, 4 and 7,
            // two orders give 4 and five orders are capped at 7. Both sides of the min are at
            // least 1 here, so the subtraction cannot wrap.
            const size_t index = std::min(static_cast<size_t>(servedOrdersCount), bonusTimes.size()) - 1;
            bonus = bonusTimes[index];
        }
    }
    if (_headerManager) {
        // The header ignores a bonus of 0, so a customer served without seconds is missing from
        // its bar but still counts in _servedCustomerCount, which decides the goal and the
        // results.
        _headerManager->IncreaseTime(bonus, isServed, moneyPosition);
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    FoodFestivalGameplayManager::Instance = nullptr;
    FoodFestivalGameplayManager::IsInGameplay = false;
}};
} // namespace
