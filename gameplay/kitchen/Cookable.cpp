/*
 * Turns the cooking stages of one item into pictures, sounds, tutorial events and task reports.
 * The stage methods may be called repeatedly: their picture events fire on each call, while flags
 * limit the sounds and reports to once per item. OnEnable clears those flags, which makes the
 * object a new item.
 */
#include "gameplay/kitchen/Cookable.h"

#include <vector>

#include "gameplay/run/KitchenReports.h"
#include "gameplay/run/LevelRun.h"
#include "gameplay/run/StageHost.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "shell/SoundManager.h"

using Pelmora::Models::TaskAction;

namespace {
void Play(const engine::AudioClipRef& clip) {
    if (auto* sound = SoundManager::Instance.get()) {
        sound->PlaySound(clip);
    }
}
} // namespace

engine::GameObject& Cookable::Item() const { return _item ? *_item : gameObject(); }

void Cookable::OnEnable() {
    _isInitialSoundPlayed = false;
    _isReady = false;
    _isBurnt = false;
}

void Cookable::OnStartCooking() {
    Item().SetActive(true);
    if (_isCookingObject) {
        _isCookingObject->SetActive(true);
    }
}

void Cookable::OnRaw() {
    _onRawEvent.Invoke();
    if (!_isInitialSoundPlayed) {
        _isInitialSoundPlayed = true;
        Play(_onStartCookingSound);
    }
}

void Cookable::OnReady(const std::string& applianceName) {
    // Every time, so that an item put back shows its cooked picture again.
    _onReadyEvent.Invoke();
    // Repeated calls end here, so putting an item back does not count as cooking it twice.
    if (_isReady) {
        return;
    }
    _isReady = true;
    Play(_onReadySound);
    if (TutorialManager::Instance) {
        TutorialManager::Instance->OnGameEventToAdvanceOccur(GameEventToAdvanceTutorial::CookableReady, applianceName);
    }
    if (LevelRun::ReportsStageProgress()) {
        KitchenReports::TaskActionDone().Raise(TaskAction::CookFood, 1, std::vector<std::string>{_foodName});
    }
}

void Cookable::OnBurnt() {
    _onBurntEvent.Invoke();
    if (_isBurnt) {
        return;
    }
    // _isReady is left as it was, so an item that was ready before it burnt answers true to both;
    // check isBurnt to tell them apart.
    _isBurnt = true;
    Play(_onBurntSound);
    // Only a player who never burnt food is offered the tutorial; whether it is shown again
    // is the tutorial's own seen rule.
    if (TutorialManager::Instance && !StageHost::HasBurntFoodBefore()) {
        TutorialManager::Instance->ShowTutorial(TutorialManager::BurntFoodTutorialID);
    }
    if (LevelRun::ReportsStageProgress()) {
        KitchenReports::TaskActionDone().Raise(TaskAction::BurnFood, 1, std::vector<std::string>{_foodName});
    }
}

// Only the steam or flame goes. The item and its flags stay, and OnStartCooking brings the effect
// back.
void Cookable::OnDrag() {
    if (_isCookingObject) {
        _isCookingObject->SetActive(false);
    }
}

void Cookable::Disable() { Item().SetActive(false); }

// Also false when the item itself is on but a parent object is hidden.
bool Cookable::IsActive() const { return Item().activeInHierarchy(); }
