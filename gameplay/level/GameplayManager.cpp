/*
 * Drives one level from its start to its saved result. StartLevel connects the header, the
 * customer row and the start popup; the popup's callback sets up the header and starts a routine
 * that opens the shift. From then on the spots pull entries from the shared LevelConfig and hand
 * back released customers, whose money gathers in _result. The finish steps depend on each other:
 * OnCustomersGone fixes _stars and _canWatchAd, RecordResult reads the stars and fills
 * _extraRewards, and ShowResult passes all three to the popup. Static wiring at the end answers
 * the kitchen's questions.
 */
#include "gameplay/level/GameplayManager.h"

#include <algorithm>
#include <memory>

#include "Models/FinishLevel.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerManager.h"
#include "engine/Log.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "gameplay/level/LevelStartPopup.h"
#include "gameplay/run/KitchenReports.h"
#include "gameplay/run/LevelRun.h"
#include "gameplay/level/LevelAds.h"
#include "gameplay/run/StageHost.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GameplayStaticData.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "engine/Runtime.h"

using namespace engine;
using Pelmora::Models::AchievementAction;

namespace {

// A streak action goes out through one of two signals: a break raises StreakBroken, otherwise the
// action counts one step forward.
void ReportStreak(AchievementAction action, bool broken) {
    if (broken) {
        KitchenReports::StreakBroken().Raise(action);
    } else {
        KitchenReports::AchievementActionDone().Raise(action, 1, std::nullopt);
    }
}

bool AnyFoodBurnt() {
    return CookingAppliance::IsAnyFoodBurnt;
}

} // namespace

void GameplayManager::Awake() { Instance = this; }

void GameplayManager::OnDestroy() {
    // A newer manager may already have put itself here in Awake; an older one going away must not
    // clear that pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
    IsInGameplay = false;
}

// Delay entries in a customer list are pauses and not people, so {customer, pause, customer}
// counts as 2. The extra customers' pool is counted by the same rule.
int32_t GameplayManager::NonDelayCustomersCount(const std::vector<Pelmora::Models::Customer>& customers) {
    return static_cast<int32_t>(
        std::count_if(customers.begin(), customers.end(), [](const auto& customer) { return !customer.IsDelay; }));
}

void GameplayManager::StartLevel(int32_t levelNumber) {
    if (!LevelConfig) {
        Log::Error("The level cannot start: no level is loaded");
        return;
    }
    // Extra rewards are given only until the level is first won: a restart after a recorded
    // win plays the level without them (the level map's load already left them out).
    if (LevelConfig->ExtraRewards) {
        const auto* progress =
            GameplayProgressManager::GetUnlockedStageData(GameplaySceneInitializer::PlayedStage);
        // LevelsStars holds one entry per level, in order, so its size tells how far the player
        // has come: with 3 entries level 3 loses its extra rewards and level 4 keeps them. The
        // reset changes the static config, so it lasts through later restarts.
        if (progress && progress->LevelsStars &&
            static_cast<int32_t>(progress->LevelsStars->size()) >= levelNumber) {
            LevelConfig->ExtraRewards.reset();
        }
    }
    // The callbacks below can fire after this call has returned, so they hold a Ref and test it
    // before use.
    Ref<GameplayManager> self(this);
    if (_headerManager) {
        Ref<GameplayHeaderManager> header = _headerManager;
        onResultChanged.AddListener([header](const LevelResult& result, const LevelResultChange& change) {
            if (header) {
                header->OnResultChanged(result, change);
            }
        });
        // Time running out does not end the level by itself: it asks the same finish check that
        // the end of the customer list asks.
        _headerManager->onTimeFinished.AddListener([self] {
            if (self) {
                self->CheckFinishLevel();
            }
        });
    }
    ConnectCustomerRow();
    if (_customerSpotsManager) {
        // The tip ratio already includes the restaurant-item bonus, added once when the level was
        // read; a restart passes the same value again.
        _customerSpotsManager->SetCustomerSpotsValues(LevelConfig->CustomerStepDuration, LevelConfig->CustomerTipRatio,
                                                      static_cast<float>(LevelConfig->OrderCompletionCustomerTimeIncrease));
    }
    auto played = [self] {
        if (self) {
            self->OnLevelStartPopupPlayed();
        }
    };
    // With no start popup the callback runs at once, so the header and the shift still start.
    if (_levelStartPopup) {
        _levelStartPopup->Initialize(levelNumber, LevelConfig->CoinTargets, played);
    } else {
        played();
    }
}

void GameplayManager::OnLevelStartPopupPlayed() {
    if (_headerManager) {
        // LevelConfig is read unchecked here: StartLevel, which leads to this callback, has
        // already returned if it was empty. The count leaves out pauses, to match the way
        // ToGetNextCustomer counts down.
        _headerManager->Initialize(NonDelayCustomersCount(LevelConfig->Customers), LevelConfig->Time);
    }
    StartCoroutine(IntroduceNewItemsThenOpen());
}

// The customers come once the new items are introduced: an introduction on the screen when
// the first order comes would take its tutorial's place, and the player's first taps.
Routine GameplayManager::IntroduceNewItemsThenOpen() {
    // With no tutorial manager this is false, so the loop below ends on its first pass.
    auto introducing = [] { return TutorialManager::Instance && TutorialManager::Instance->IsTutorialActive(); };
    for (;;) {
        // The check is repeated after every introduction, since closing one may leave another due.
        // With two items introduced one after the other, passes one and two wait and pass three
        // finds nothing active and opens the shift.
        GameplayStaticData::CheckShowingTutorials();
        if (!introducing()) {
            break;
        }
        co_await WaitUntil{[introducing] { return !introducing(); }};
    }
    BeginShift();
}

// A spot asks here for its next entry. The spots share one cursor, so entries leave in list order
// whichever spot asks first.
void GameplayManager::ToGetNextCustomer(int32_t spotIndex) {
    if (isLevelFinished() || !LevelConfig) {
        return;
    }
    const auto& customers = LevelConfig->Customers;
    if (_nextCustomerIndex < static_cast<int32_t>(customers.size())) {
        const Pelmora::Models::Customer entry = customers[static_cast<size_t>(_nextCustomerIndex)];
        // The cursor moves before the entry is sent, so a request made from inside the send would
        // get the following entry and not this one again.
        ++_nextCustomerIndex;
        // A pause is sent to the spot like a customer but leaves the header's count alone:
        // {customer, pause, customer} takes the count from 2 to 1, 1 and 0.
        if (!entry.IsDelay && _headerManager) {
            _headerManager->DecreaseRemainingCustomersCount();
        }
        if (_customerSpotsManager) {
            _customerSpotsManager->SendNextCustomerBySpot(spotIndex, entry);
        }
        return;
    }
    // The list is used up. While another spot still has an active customer the request is dropped;
    // the finish is checked once a request comes with none left. A missing spots manager counts as
    // having none.
    if (!_customerSpotsManager || !_customerSpotsManager->IsExistsAnyActiveCustomer()) {
        CheckFinishLevel();
    }
}

void GameplayManager::OnCustomerReleased(const CustomerRelease& release) {
    // The change shown is the difference in Income around the update, so it cannot drift from the
    // total: an income going from 40 to 55 reports 15. Listeners are called after the update and
    // see the new total.
    const int32_t before = _result.Income();
    _result.AddCustomer(release.IsServed, release.Money, release.Tip, release.XP);
    onResultChanged.Invoke(_result, LevelResultChange{_result.Income() - before, release.MoneyPosition});
}

void GameplayManager::OnFoodDroppedInTrashBin(int32_t money) {
    const int32_t before = _result.Income();
    _result.ThrowAway(money);
    // The change is again measured on Income and not taken from the argument. Thrown food has no
    // place where money lies, so no position is passed.
    onResultChanged.Invoke(_result, LevelResultChange{_result.Income() - before, std::nullopt});
}

// The stars are counted as the customers have gone: food thrown away during the wait lowers
// the coins recorded, not the stars.
void GameplayManager::OnCustomersGone() {
    // With no level loaded the stars are counted against an empty target list.
    const std::vector<int32_t> targets = LevelConfig ? LevelConfig->CoinTargets : std::vector<int32_t>{};
    _stars = _result.Stars(targets);
    // The offer needs a server connection, a signed-in player, the server's permission and a won
    // level. The answer is kept so that the popup offers the ad exactly when one was requested.
    _canWatchAd = ServerManager::IsConnectedToServer() && AuthenticationManager::IsAuthenticated() &&
                  LevelFinishPopup::CanWatchAdAfterWinLevel && _stars > 0;
    if (_canWatchAd) {
        // Asked for before the finish's wait, which gives the ad that time to load.
        LevelAds::RequestAfterWinAd();
    }
}

// The result is saved whole or not at all: progress, the queued action, wallet, experience
// and the reported progress agree after a kill at any point (the loop's finish batch).
void GameplayManager::RecordResult() {
    const int32_t stars = _stars;
    // Cleared first so that a lost level, which skips the copy below, hands no rewards to the
    // wallet, the action or the popup.
    _extraRewards.reset();
    if (stars > 0 && LevelConfig) {
        _extraRewards = LevelConfig->ExtraRewards;
    }
    const std::optional<Pelmora::Models::GeneralResources>& extraRewards = _extraRewards;
    ReportStreak(AchievementAction::FinishConsecutiveLevelsWithNoUnservedCustomers,
                 _result.NotServedCustomers > 0);
    ReportStreak(AchievementAction::FinishConsecutiveLevelsWithNoBurntFood, AnyFoodBurnt());
    // For a losing streak the sense is turned round: a win, with one star or more, is what breaks
    // it.
    ReportStreak(AchievementAction::LoseConsecutiveLevels, stars > 0);

    const int32_t levelNumber = GameplaySceneInitializer::LevelNumber;
    const Pelmora::Models::Stage stage = GameplaySceneInitializer::PlayedStage;
    if (stars == 3) {
        const auto* stageData = StageHost::Progress();
        // The stored stars are read before FinishLevel runs, so they tell of earlier plays. With
        // stored stars {3, 2, 3}, three stars on level 2 raise both signals, on level 3 neither,
        // and on level 4 both, as it has no entry yet. The levelNumber >= 1 test keeps the index
        // from going below zero.
        const bool hadThreeStars = stageData && stageData->LevelsStars &&
                                   static_cast<int32_t>(stageData->LevelsStars->size()) >= levelNumber &&
                                   levelNumber >= 1 && (*stageData->LevelsStars)[static_cast<size_t>(levelNumber - 1)] == 3;
        if (!hadThreeStars) {
            KitchenReports::AchievementActionDone().Raise(AchievementAction::WinLevelWith3Stars, 1, std::nullopt);
            KitchenReports::TaskActionDone().Raise(Pelmora::Models::TaskAction::WinLevelWith3Stars, 1, std::nullopt);
        }
    }

    GameplayProgressManager::FinishLevel(stage, levelNumber, stars);

    auto action = std::make_unique<Pelmora::Models::FinishLevel>();
    action->Stage = stage;
    action->LevelNumber = levelNumber;
    action->GainedStars = stars;
    // Money and tip travel as separate amounts in the action, while the wallet below is given the
    // single Income figure.
    action->GainedMoney = _result.Money;
    action->GainedTip = _result.Tip;
    action->GainedXP = _result.XP;
    action->ExtraRewards = extraRewards;
    GameplayActionsManager::ProcessGameplayAction(std::move(action), true);

    GeneralResourcesManager::GiveRewardToPlayer(_result.Income(), 0);
    if (extraRewards) {
        GeneralResourcesManager::GiveRewardToPlayer(extraRewards);
    }
    LevelUpManager::GiveXPToPlayer(_result.XP);
    // Counts by the amount and not by the level: a tip total of 12 moves the achievement by 12. It
    // is raised for lost levels too.
    KitchenReports::AchievementActionDone().Raise(AchievementAction::EarnTip, _result.Tip, std::nullopt);
}

// The popup's opening counts the level end for the interstitials: in the finish's commit.
void GameplayManager::ShowResult() {
    Log::Info("Level finished with " + std::to_string(_stars) + " stars: " + std::to_string(_result.ServedCustomers) +
              " customers served, " + std::to_string(_result.NotServedCustomers) + " not served, " +
              std::to_string(_result.Income()) + " coins");
    if (_headerManager) {
        _headerManager->MoveUp();
    }
    // The level end is counted inside this Initialize, so a scene without the popup counts none.
    if (_levelFinishPopup) {
        _levelFinishPopup->Initialize(_result, _stars, _extraRewards, _canWatchAd);
    }
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    GameplayManager::Instance = nullptr;
    GameplayManager::LevelConfig.reset();
    GameplayManager::IsInGameplay = false;
}};

// The kitchen's rooms ask the level through LevelRun; the answers are wiring for the whole
// process, like a signal's connections.
const bool answersKitchen = [] {
    // Runs during static initialization. The answers look up Instance and the statics at each
    // call, so one registration serves every later level scene.
    LevelRun::KitchenLevelAnswers answers;
    answers.isInGameplay = [] { return GameplayManager::IsInGameplay; };
    // With no manager alive the level counts as not finished, and a charge for thrown food is
    // dropped.
    answers.isLevelFinished = [] { return GameplayManager::Instance && GameplayManager::Instance->isLevelFinished(); };
    answers.chargeThrownFood = [](int32_t money) {
        if (GameplayManager::Instance) {
            GameplayManager::Instance->OnFoodDroppedInTrashBin(money);
        }
    };
    answers.playedStage = [] { return GameplaySceneInitializer::PlayedStage; };
    answers.levelNumber = [] { return GameplaySceneInitializer::LevelNumber; };
    LevelRun::RegisterKitchenLevel(answers);
    return true;
}();
} // namespace
