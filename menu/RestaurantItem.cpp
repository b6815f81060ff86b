/*
 * Takes one item's cell through a cycle: idle with a price, upgrading with a countdown, then idle
 * one level higher. Initialize sets the state from saved data and Build redraws the cell from it.
 * A purchase records the change and starts TimerRoutine; the timer's end or a skip then leads to
 * FinishUpgrade, which raises the level. _currentLevel leaves out the upgrade in progress, so it
 * is also the index in Upgrades of the entry that is running or next for sale. Late callbacks
 * compare a saved _upgradeNumber with the present one and give up when they differ.
 */
#include "menu/RestaurantItem.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "Models/EnumNames.h"
#include "Models/SkipRestaurantItemUpgradeDuration.h"
#include "Models/SkipRestaurantItemUpgradeWithAdResponse.h"
#include "Models/UpgradeRestaurantItem.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerManager.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "menu/MenuStoreStep.h"
#include "menu/RestaurantItemsManager.h"
#include "menu/StageSceneManager.h"
#include "menu/StageTasksManager.h"
#include "shell/InGameNotificationManager.h"
#include "shell/LocalNotificationManager.h"
#include "shop/RewardedAdManager.h"
#include "state/GameplayActionsManager.h"
#include "state/GameplayProgressManager.h"
#include "state/GeneralResourcesManager.h"
#include "state/LevelUpManager.h"

namespace M = Pelmora::Models;
using engine::Clock;

namespace {
std::string StageName() {
    auto stage = StageSceneManager::SelectedStage();
    return stage ? M::EnumName(*stage) : std::string();
}
bool TutorialActive() { return TutorialManager::Instance && TutorialManager::Instance->IsTutorialActive(); }
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
} // namespace

// The stored level already counts an upgrade in progress, so one is taken off while the end time
// lies ahead: a stored 2 still running becomes level 1, with Upgrades[1] under way.
void RestaurantItem::Initialize(const M::RestaurantItem& restaurantItem, int32_t currentLevel, Clock::TimePoint upgradeEndTime) {
    _restaurantItem = restaurantItem;
    _upgradeEndTime = upgradeEndTime;
    const bool running = upgradeEndTime > Clock::LocalNow();
    _currentLevel = running ? currentLevel - 1 : currentLevel;
    // A stored level past the list counts as fully upgraded.
    const int32_t count = static_cast<int32_t>(_restaurantItem.Upgrades.size());
    if (_currentLevel > count) {
        engine::Log::Error("RestaurantItem: the stored level of " + _itemName + " is past its upgrade list");
        _currentLevel = count;
    }
    _currentLevel = std::max(_currentLevel, 0);
    // An upgrade can run only if the list has an entry for it. With three upgrades, a stored 5 and
    // an end time ahead, the level goes from 4 to 3 and the cell counts as idle and full.
    _isUpgrading = running && _currentLevel < count;
    ++_upgradeNumber;
    Build();
}

void RestaurantItem::SetBulletRunning(engine::Image& bullet, bool running) {
    auto* animator = bullet.GetComponent<engine::Animator>();
    if (animator) {
        animator->SetEnabled(running);
        if (running) animator->Play(BulletUpgradingState);
    }
    bullet.color = running ? engine::Color{1, 0.85f, 0.3f, 1} : engine::Color::White();
    if (!running) bullet.transform().localScale = engine::Vector3::One();
}

std::string RestaurantItem::ItemSprite() const {
    if (_upgradesUI.empty()) return {};
    // The level itself is the index, so this is the picture the next upgrade brings, while Build
    // shows the one already reached: at level 1 this gives picture 1 and the cell shows picture 0.
    // Past the end, the last picture is used.
    const size_t i = static_cast<size_t>(std::min<int32_t>(_currentLevel, static_cast<int32_t>(_upgradesUI.size()) - 1));
    return _upgradesUI[i] ? _upgradesUI[i]->sprite : std::string();
}

// Worked out afresh on each call, since connection, login and permission can change while an
// upgrade runs. A tutorial rules the ad out, which leaves the gem path at a price of 0.
bool RestaurantItem::CanSkipUpgradeWithAd() const {
    return ServerManager::IsConnectedToServer() && AuthenticationManager::IsAuthenticated() &&
           RestaurantItemsManager::CanSkipRestaurantItemUpgradeWithAd && !TutorialActive();
}

// One gem plus one for each full three minutes left: 10 minutes give 3 + 1 = 4, exactly 3 give 2,
// and an end time already past gives 1 because the remainder is held at zero.
int32_t RestaurantItem::SkipPrice() const {
    if (TutorialActive()) return 0;
    const auto remaining = std::chrono::duration<double, std::ratio<60>>(std::max(_upgradeEndTime - Clock::LocalNow(), Clock::TimePoint::duration::zero()));
    return static_cast<int32_t>(remaining.count() / 3) + 1;
}

void RestaurantItem::Build() {
    if (_itemNameLocalize) _itemNameLocalize->SetKey("restaurant_item_" + StageName() + "_" + _itemName);
    for (auto& picture : _upgradesUI) {
        if (picture) picture->gameObject().SetActive(false);
    }
    if (!_upgradesUI.empty()) {
        // Levels 0 and 1 share the first picture and are told apart by the tint set below; level 2
        // shows picture 1.
        const size_t shown = static_cast<size_t>(std::clamp<int32_t>(_currentLevel - 1, 0, static_cast<int32_t>(_upgradesUI.size()) - 1));
        if (_upgradesUI[shown]) _upgradesUI[shown]->gameObject().SetActive(true);
        if (_upgradesUI[0]) _upgradesUI[0]->color = _currentLevel == 0 ? _transparentUpgradeUIColor : engine::Color::White();
    }
    for (size_t i = 0; i < _upgradesBullets.size(); ++i) {
        if (_upgradesBullets[i]) {
            _upgradesBullets[i]->gameObject().SetActive(static_cast<int32_t>(i) < _currentLevel);
            SetBulletRunning(*_upgradesBullets[i], false);
        }
    }
    if (_isUpgrading) {
        SetUpgradingFace();
    } else {
        SetIdleFace();
    }
    CloseInfo();
}

void RestaurantItem::SetIdleFace() {
    Show(_skipButton, false);
    if (_upgradeTimer) _upgradeTimer->Disable();
    if (_currentLevel < static_cast<int32_t>(_restaurantItem.Upgrades.size())) {
        const auto price = _restaurantItem.Upgrades[static_cast<size_t>(_currentLevel)].RequiredResources.value_or(M::GeneralResources{});
        Show(_coinGroup, price.Coin > 0);
        Show(_gemGroup, price.Gem > 0);
        Show(_noCostText, price.Coin <= 0 && price.Gem <= 0);
        if (_upgradeCoinText) _upgradeCoinText->text = std::to_string(price.Coin);
        if (_upgradeGemText) _upgradeGemText->text = std::to_string(price.Gem);
        Show(_upgradeButton, true);
    } else {
        Show(_upgradeButton, false);
    }
}

void RestaurantItem::SetUpgradingFace() {
    Show(_upgradeButton, false);
    // The button must be active before SetSkipButtonUI is called below, because that method
    // returns at once for a hidden button.
    Show(_skipButton, true);
    // The bullet of the upgrade in progress, running while it runs.
    if (_currentLevel < static_cast<int32_t>(_upgradesBullets.size()) && _upgradesBullets[static_cast<size_t>(_currentLevel)]) {
        auto& bullet = _upgradesBullets[static_cast<size_t>(_currentLevel)];
        bullet->gameObject().SetActive(true);
        SetBulletRunning(*bullet, true);
    }
    StartCoroutine(TimerRoutine());
    if (CanSkipUpgradeWithAd()) {
        RewardedAdManager::RequestRewardedAd(M::AdPlacement::SkipRestaurantItemUpgradeDuration);
    }
    SetSkipButtonUI();
}

// The countdown may have to wait until the tutorial allows item upgrades. The number is saved
// before the wait, so a routine left over from an earlier upgrade ends without touching the timer
// of a newer one.
engine::Routine RestaurantItem::TimerRoutine() {
    const uint64_t upgrade = _upgradeNumber;
    co_await engine::WaitUntil{[] { return !TutorialManager::Instance || TutorialManager::Instance->IsRestaurantItemUpgradeEnabled(); }};
    if (upgrade != _upgradeNumber || !_isUpgrading) co_return;
    if (_upgradeTimer) {
        engine::Ref<RestaurantItem> self(this);
        _upgradeTimer->Initialize(_upgradeEndTime, [self, upgrade] {
            if (!self || upgrade != self->_upgradeNumber || !self->_isUpgrading) return;  // finished by a skip already
            if (TutorialManager::Instance) {
                TutorialManager::Instance->OnGameEventToAdvanceOccur(GameEventToAdvanceTutorial::RestaurantItemUpgradeFinished);
            }
            self->FinishUpgrade();
        });
    }
    co_await engine::WaitForSeconds{0.1f};
    SetSkipButtonUI();
}

void RestaurantItem::Update() {
    // What the skip button shows is what a tap would charge.
    if (_isUpgrading) SetSkipButtonUI();
}

// Runs every frame during an upgrade, so the text is written only when the price has changed. The
// ad face set here is what OnSkipButtonClick reads to learn what the player was offered.
void RestaurantItem::SetSkipButtonUI() {
    if (!_skipButton || !_skipButton->activeSelf()) return;
    const std::string price = std::to_string(SkipPrice());
    if (_skipGemText && _skipGemText->text != price) _skipGemText->text = price;
    const bool ad = CanSkipUpgradeWithAd();
    Show(_skipAdFace, ad);
    Show(_skipGemFace, !ad);
}

void RestaurantItem::CloseInfo() {
    if (_descriptionRectTransform) _descriptionRectTransform->transform().localScale = engine::Vector3::One();
    Show(_infoPanel, false);
}

void RestaurantItem::OnUpgradeUIClick() {
    if (_infoPanel && _infoPanel->activeSelf()) {
        CloseInfo();
        return;
    }
    // This resets the description scale of the page's cells, this one included, so the enlarging
    // has to come after it.
    if (_restaurantItemsManager) _restaurantItemsManager->DisableAllItemsInfo();
    if (_descriptionRectTransform) _descriptionRectTransform->transform().localScale = _expandedDesciprtionScale;
    Show(_infoPanel, true);
    SetSkipButtonUI();
}

void RestaurantItem::OnInfoButtonClick() {
    if (_restaurantItemsManager) _restaurantItemsManager->OpenInfoPopup(this);
}

void RestaurantItem::OnUpgradeButtonClick() {
    auto stage = StageSceneManager::SelectedStage();
    if (!stage || _isUpgrading || _currentLevel >= static_cast<int32_t>(_restaurantItem.Upgrades.size())) return;
    const M::RestaurantItemUpgrade next = _restaurantItem.Upgrades[static_cast<size_t>(_currentLevel)];
    if (next.RequiredResources && (next.RequiredResources->Coin < 0 || next.RequiredResources->Gem < 0)) return;
    if (!GeneralResourcesManager::CheckHasEnoughResources(next.RequiredResources, true)) return;
    const auto duration = std::chrono::minutes(next.UpgradeDurationMinutes);
    const int32_t bought = _currentLevel;
    // Progress, action, price, XP and task count all change inside this one step. The lambda
    // captures locals by reference, so it must run before the method returns.
    RunAsOneStoreStep([&] {
        // The progress record gets the end in UTC, while the cell keeps its own in local time, the
        // clock that Initialize and SkipPrice compare with.
        GameplayProgressManager::UpgradeRestaurantItem(*stage, _itemName, Clock::UtcNow() + duration);
        auto action = std::make_unique<M::UpgradeRestaurantItem>();
        action->Stage = *stage;
        action->RestaurantItemName = _itemName;
        GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
        GeneralResourcesManager::DecreasePlayerResources(next.RequiredResources);
        LevelUpManager::GiveXPToPlayer(next.RewardXP);
        static constexpr M::TaskAction ByLevel[] = {M::TaskAction::UpgradeToLevelOne, M::TaskAction::UpgradeToLevelTwo,
                                                    M::TaskAction::UpgradeToLevelThree};
        // The first purchase has bought = 0 and reports UpgradeToLevelOne; a fourth or later one
        // has no matching task action.
        if (bought >= 0 && bought < 3) {
            StageTasksManager::OnTaskActionDone(ByLevel[bought], 1, std::vector<std::string>{_itemName});
        }
    });
    _upgradeEndTime = Clock::LocalNow() + duration;
    _isUpgrading = true;
    // Must rise before SetUpgradingFace: the routine started there saves the number and would take
    // itself for outdated if it rose later.
    ++_upgradeNumber;
    SetUpgradingFace();
    const std::string shownName = _itemNameLocalize && _itemNameLocalize->GetComponent<engine::Text>()
                                      ? _itemNameLocalize->GetComponent<engine::Text>()->text
                                      : _itemName;
    if (InGameNotificationManager::Instance) {
        // The first string in the list, stage name plus item name, is the id by which SkipWith
        // removes this notification. A duration of 5 minutes is passed as 300 seconds.
        InGameNotificationManager::Instance->ShowNotification(
            InGameNotificationIcon::RestaurantItemUpgrade, static_cast<float>(next.UpgradeDurationMinutes) * 60,
            NotificationTitleKey, NotificationDescriptionKey,
            std::vector<std::string>{StageName() + _itemName, shownName, std::to_string(bought + 1)});
    }
    LocalNotificationManager::RegisterNotification(LocalNotificationManager::NotificationType::UpgradeFinish,
                                                   static_cast<double>(next.UpgradeDurationMinutes) * 60,
                                                   RestaurantItemsManager::UpgradeFinishTitleKey,
                                                   RestaurantItemsManager::UpgradeFinishMessageKey, {shownName});
}

void RestaurantItem::OnSkipButtonClick() {
    if (!_isUpgrading) return;
    if (_skipAdFace && _skipAdFace->activeSelf() && CanSkipUpgradeWithAd()) {
        engine::Ref<RestaurantItem> self(this);
        // The reply may come after this upgrade has ended and another has begun; without the saved
        // number it would finish the later one for nothing.
        const uint64_t upgrade = _upgradeNumber;
        RewardedAdManager::ShowRewardedAd<M::SkipRestaurantItemUpgradeWithAdResponse>(
            M::AdPlacement::SkipRestaurantItemUpgradeDuration, [self, upgrade](const M::SkipRestaurantItemUpgradeWithAdResponse& reply) {
                RestaurantItemsManager::CanSkipRestaurantItemUpgradeWithAd = reply.CanSkipRestaurantItemUpgradeWithAd;
                // An upgrade that ended meanwhile only learns whether the next skip may use an ad.
                if (self && upgrade == self->_upgradeNumber && self->_isUpgrading) self->SkipWith(0);
            });
        return;
    }
    // Taken once for both the check and the charge, so the price cannot step down between the two
    // as the clock moves.
    const int32_t gems = std::max(0, SkipPrice());
    if (GeneralResourcesManager::CheckHasEnoughResources(0, gems, true)) {
        SkipWith(gems);
    }
}

void RestaurantItem::SkipWith(int32_t gemAmount) {
    auto stage = StageSceneManager::SelectedStage();
    if (!stage || !_isUpgrading) return;
    RunAsOneStoreStep([&] {
        GameplayProgressManager::SkipRestaurantItemUpgradeDuration(*stage, _itemName);
        auto action = std::make_unique<M::SkipRestaurantItemUpgradeDuration>();
        action->Stage = *stage;
        action->RestaurantItemName = _itemName;
        action->GemAmount = gemAmount;
        GameplayActionsManager::ProcessGameplayAction(std::move(action), true);
        GeneralResourcesManager::DecreasePlayerResources(0, gemAmount);
    });
    // The info popup reads an end time still ahead as a running upgrade, so the time is brought
    // back to now before the next upgrade is offered.
    _upgradeEndTime = Clock::LocalNow();
    FinishUpgrade();
    if (InGameNotificationManager::Instance) {
        InGameNotificationManager::Instance->RemovePendingNotification(StageName() + _itemName);
    }
}

// The level must rise last: at level 1 the bonus of Upgrades[1] is handed over, then the level
// becomes 2 and Build shows the price of Upgrades[2]. Raised first, it would pick the wrong entry
// or run past the list.
void RestaurantItem::FinishUpgrade() {
    // Once per upgrade: a skip and the timer's end never both count it.
    if (!_isUpgrading || _currentLevel >= static_cast<int32_t>(_restaurantItem.Upgrades.size())) return;
    _isUpgrading = false;
    ++_upgradeNumber;
    if (_currentLevel < static_cast<int32_t>(_upgradesBullets.size()) && _upgradesBullets[static_cast<size_t>(_currentLevel)]) {
        SetBulletRunning(*_upgradesBullets[static_cast<size_t>(_currentLevel)], false);
    }
    StageSceneManager::UpdateRestaurantItemsAggregatedStats(
        _restaurantItem.Upgrades[static_cast<size_t>(_currentLevel)].CustomerStatsIncrease);
    ++_currentLevel;
    Build();
}
