#include "gameplay/level/GameplayManager.h"

#include <algorithm>
#include <memory>

#include "Models/FinishLevel.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerManager.h"
#include "engine/Log.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "gameplay/level/LevelStartPopup.h"
#include "menu/AchievementsManager.h"
#include "menu/StageSceneManager.h"
#include "menu/StageTasksManager.h"
#include "shop/RewardedAdManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GameplayStaticData.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"
#include "gameplay/kitchen/CookingAppliance.h"
#include "engine/Runtime.h"

using namespace engine;
using Pelmora::Models::AchievementAction;

namespace {

void ReportStreak(AchievementAction action, bool broken) {
    if (broken) {
        AchievementsManager::ResetConsecutiveAchievement(action);
    } else {
        AchievementsManager::OnAchievementActionDone(action, 1, std::nullopt);
    }
}

bool AnyFoodBurnt() {
    return CookingAppliance::IsAnyFoodBurnt;
}

void StopCookingAppliances() {
    for (auto* appliance : FindObjectsOfType<CookingAppliance>(true)) {
        appliance->StopAllCoroutines();
    }
}

} // namespace

void GameplayManager::Awake() { Instance = this; }

void GameplayManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
    IsInGameplay = false;
}

int32_t GameplayManager::CountStars(const std::vector<int32_t>& coinTargets, int32_t money, int32_t tip) {
    const int64_t income = static_cast<int64_t>(money) + tip;
    return static_cast<int32_t>(
        std::count_if(coinTargets.begin(), coinTargets.end(), [income](int32_t target) { return income >= target; }));
}

int32_t GameplayManager::NonDelayCustomersCount(const std::vector<Pelmora::Models::Customer>& customers) {
    return static_cast<int32_t>(
        std::count_if(customers.begin(), customers.end(), [](const auto& customer) { return !customer.IsDelay; }));
}

void GameplayManager::StartLevel(int32_t levelNumber) {
    if (!LevelConfig) {
        Log::Error("The level cannot start: no level is loaded");
        return;
    }
    Ref<GameplayManager> self(this);
    if (_customerSpotsManager) {
        _customerSpotsManager->Initialize(
            [self](bool isServed, int32_t servedOrdersCount, Vector3 moneyPosition, int32_t money, int32_t tip,
                   int32_t xp) {
                if (self) {
                    self->OnCustomerReleased(isServed, servedOrdersCount, moneyPosition, money, tip, xp);
                }
            },
            [self](int32_t spotIndex) {
                if (self) {
                    self->ToGetNextCustomer(spotIndex);
                }
            });
        _customerSpotsManager->SetCustomerSpotsValues(LevelConfig->CustomerStepDuration, LevelConfig->CustomerTipRatio,
                                                      static_cast<float>(LevelConfig->OrderCompletionCustomerTimeIncrease));
    }
    auto played = [self] {
        if (self) {
            self->OnLevelStartPopupPlayed();
        }
    };
    if (_levelStartPopup) {
        _levelStartPopup->Initialize(levelNumber, LevelConfig->CoinTargets, played);
    } else {
        played();
    }
}

void GameplayManager::OnLevelStartPopupPlayed() {
    if (_headerManager) {
        _headerManager->Initialize(NonDelayCustomersCount(LevelConfig->Customers), LevelConfig->Time);
    }
    GameplayStaticData::CheckShowingTutorials();
    if (_customerSpotsManager) {
        _customerSpotsManager->StartLevel();
    }
    IsInGameplay = true;
}

void GameplayManager::ToGetNextCustomer(int32_t spotIndex) {
    if (_isLevelFinished || !LevelConfig) {
        return;
    }
    const auto& customers = LevelConfig->Customers;
    if (_nextCustomerIndex < static_cast<int32_t>(customers.size())) {
        const Pelmora::Models::Customer entry = customers[static_cast<size_t>(_nextCustomerIndex)];
        ++_nextCustomerIndex;
        if (!entry.IsDelay && _headerManager) {
            _headerManager->DecreaseRemainingCustomersCount();
        }
        if (_customerSpotsManager) {
            _customerSpotsManager->SendNextCustomerBySpot(spotIndex, entry);
        }
        return;
    }
    if (!_customerSpotsManager || !_customerSpotsManager->IsExistsAnyActiveCustomer()) {
        CheckFinishLevel();
    }
}

void GameplayManager::OnCustomerReleased(bool isServed, int32_t, Vector3 moneyPosition, int32_t money, int32_t tip,
                                         int32_t xp) {
    if (isServed) {
        ++_servedCustomerCount;
    } else {
        ++_notServedCustomerCount;
    }
    _totalGainedMoney += money;
    _totalGainedTip += tip;
    _totalGainedXP += xp;
    if (_headerManager) {
        _headerManager->IncreaseIncomeCoin(moneyPosition, money + tip);
    }
}

void GameplayManager::OnFoodDroppedInTrashBin(int32_t money) {
    if (_headerManager) {
        _headerManager->DecreaseIncomeCoin(money);
    }
    if (money <= _totalGainedMoney) {
        _totalGainedMoney -= money;
    } else {
        _totalGainedTip = std::max(0, _totalGainedTip - (money - _totalGainedMoney));
        _totalGainedMoney = 0;
    }
}

void GameplayManager::CheckFinishLevel() {
    if (_isLevelFinished) {
        return;
    }
    _isLevelFinished = true;
    StartCoroutine(FinishLevel());
}

Routine GameplayManager::FinishLevel() {
    if (_customerSpotsManager) {
        _customerSpotsManager->FinishLevel();
    }
    const std::vector<int32_t> targets = LevelConfig ? LevelConfig->CoinTargets : std::vector<int32_t>{};
    const int32_t stars = CountStars(targets, _totalGainedMoney, _totalGainedTip);
    const bool canWatchAd = ServerManager::IsConnectedToServer() && AuthenticationManager::IsAuthenticated() &&
                            LevelFinishPopup::CanWatchAdAfterWinLevel && stars > 0;
    if (canWatchAd) {
        RewardedAdManager::RequestRewardedAd(Pelmora::Models::AdPlacement::AfterWinLevel);
    }

    co_await WaitForSeconds{FinishWaitSeconds};

    ReportStreak(AchievementAction::FinishConsecutiveLevelsWithNoUnservedCustomers, _notServedCustomerCount > 0);
    ReportStreak(AchievementAction::FinishConsecutiveLevelsWithNoBurntFood, AnyFoodBurnt());
    ReportStreak(AchievementAction::LoseConsecutiveLevels, stars > 0);

    const int32_t levelNumber = GameplaySceneInitializer::LevelNumber;
    const Pelmora::Models::Stage stage = GameplaySceneInitializer::PlayedStage;
    if (stars == 3) {
        const auto* stageData = StageSceneManager::StageData();
        const bool hadThreeStars = stageData && stageData->LevelsStars &&
                                   static_cast<int32_t>(stageData->LevelsStars->size()) >= levelNumber &&
                                   levelNumber >= 1 && (*stageData->LevelsStars)[static_cast<size_t>(levelNumber - 1)] == 3;
        if (!hadThreeStars) {
            AchievementsManager::OnAchievementActionDone(AchievementAction::WinLevelWith3Stars, 1, std::nullopt);
            StageTasksManager::OnTaskActionDone(Pelmora::Models::TaskAction::WinLevelWith3Stars, 1, std::nullopt);
        }
    }

    GameplayProgressManager::FinishLevel(stage, levelNumber, stars);

    std::optional<Pelmora::Models::GeneralResources> extraRewards;
    if (stars > 0 && LevelConfig) {
        extraRewards = LevelConfig->ExtraRewards;
    }
    auto action = std::make_unique<Pelmora::Models::FinishLevel>();
    action->Stage = stage;
    action->LevelNumber = levelNumber;
    action->GainedStars = stars;
    action->GainedMoney = _totalGainedMoney;
    action->GainedTip = _totalGainedTip;
    action->GainedXP = _totalGainedXP;
    action->ExtraRewards = extraRewards;
    GameplayActionsManager::ProcessGameplayAction(std::move(action), true);

    GeneralResourcesManager::GiveRewardToPlayer(GeneralResourcesManager::SaturatingAdd(_totalGainedMoney, _totalGainedTip), 0);
    if (extraRewards) {
        GeneralResourcesManager::GiveRewardToPlayer(extraRewards);
    }
    LevelUpManager::GiveXPToPlayer(_totalGainedXP);
    AchievementsManager::OnAchievementActionDone(AchievementAction::EarnTip, _totalGainedTip, std::nullopt);

    if (_headerManager) {
        _headerManager->MoveUp();
    }
    if (_levelFinishPopup) {
        _levelFinishPopup->Initialize(stars, _totalGainedMoney, _totalGainedTip, _servedCustomerCount,
                                      _notServedCustomerCount, extraRewards, canWatchAd);
    }
    IsInGameplay = false;
    StopCookingAppliances();
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    GameplayManager::Instance = nullptr;
    GameplayManager::LevelConfig.reset();
    GameplayManager::IsInGameplay = false;
}};
} // namespace
