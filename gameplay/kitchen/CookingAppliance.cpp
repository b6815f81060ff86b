/*
 * Runs one cooking as a coroutine that moves the current cookable from raw to ready to burnt, and
 * keeps enough time bookkeeping to break off and resume. Progress lives in two counters:
 * _totalCookingTime holds credited seconds across both phases, _phaseElapsed the seconds of the
 * phase now running. StartCooking zeroes the total, Pause credits the running phase to it, and
 * Continue starts a new coroutine that skips whatever the total already covers. Tutorial gates
 * stop the counting without stopping the coroutine.
 */
#include "gameplay/kitchen/CookingAppliance.h"

#include "gameplay/run/LevelRun.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "state/GameplayStaticData.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {
bool CookingGateOpen() {
    return !TutorialManager::Instance || TutorialManager::Instance->IsCookingApplianceAdvanceEnabled();
}
bool BurnGateOpen() { return !TutorialManager::Instance || TutorialManager::Instance->IsFoodBurnEnabled(); }
} // namespace

void CookingAppliance::Start() {
    Initialize();
    // Only the appliances of a level being set up clear the flag: one shown in the middle
    // of the level keeps an earlier burn.
    if (!LevelRun::IsKitchenLevelInGameplay()) {
        IsAnyFoodBurnt = false;
    }
}

void CookingAppliance::Initialize() {
    const auto* stats = GameplayStaticData::KitchenEquipmentData().Find(_cookingApplianceName);
    if (!stats) {
        Log::Error("CookingAppliance: the equipment " + _cookingApplianceName +
                   " is not in the level's equipment table; it cooks at once and never burns");
        _prepTime = 0;
        _burnTime = 0;
        return;
    }
    _prepTime = stats->PrepTime;
    _burnTime = stats->BurnTime;
}

Cookable* CookingAppliance::CurrentCookable() const {
    if (_currentCookableIndex < 0 || static_cast<size_t>(_currentCookableIndex) >= _cookables.size()) {
        return nullptr;
    }
    return _cookables[static_cast<size_t>(_currentCookableIndex)].get();
}

// Looks at the items and not at the coroutine, so food that is ready or burnt still blocks the
// place after its cooking has ended.
bool CookingAppliance::IsOccupied() const {
    for (const auto& cookable : _cookables) {
        if (cookable && cookable->IsActive()) {
            return true;
        }
    }
    return false;
}

void CookingAppliance::StartRoutine() {
    // One appliance never runs two cookings.
    StopCoroutine(_cooking);
    // Uncredited time is dropped here, so Pause must come before Continue for a partly run phase
    // to count.
    _phaseElapsed = 0;
    _cooking = StartCoroutine(Cook());
}

void CookingAppliance::StartCooking(int32_t cookableIndex) {
    if (cookableIndex < 0 || static_cast<size_t>(cookableIndex) >= _cookables.size() ||
        !_cookables[static_cast<size_t>(cookableIndex)]) {
        Log::Error("CookingAppliance: " + _cookingApplianceName + " has no cookable " +
                   std::to_string(cookableIndex));
        return;
    }
    _currentCookableIndex = cookableIndex;
    _totalCookingTime = 0;
    StartRoutine();
}

Routine CookingAppliance::CountOpenTime(float seconds, bool (*gateOpen)()) {
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await NextFrame{};
        // The gate is tested after each frame's wait, so a closed gate adds nothing, however long
        // it holds.
        if (!gateOpen()) {
            co_await WaitUntil{gateOpen};
        }
        elapsed += Time::deltaTime();
        _phaseElapsed = elapsed;
    }
}

Routine CookingAppliance::Cook() {
    Cookable* cookable = CurrentCookable();
    if (!cookable) {
        co_return;
    }
    const float prep = static_cast<float>(_prepTime);
    const float burn = _burnTime;
    cookable->OnStartCooking();
    // With prep 5 and burn 10, an item picked up 3 seconds into burning has a total of 8: on
    // Continue this phase is skipped and the burn phase counts the remaining 5 + 10 - 8 = 7.
    if (_totalCookingTime < prep) {
        cookable->OnRaw();
        _phaseElapsed = 0;
        co_await CountOpenTime(prep - _totalCookingTime, &CookingGateOpen);
        _totalCookingTime = prep;
        // The finished phase is now in the total; left uncleared, it would be credited a second
        // time by a later Pause.
        _phaseElapsed = 0;
    }
    // A burn time of 0 means the food stays ready for good, not that it burns at once.
    if (burn == 0) {
        cookable->OnReady(_cookingApplianceName);
        co_return;
    }
    if (_totalCookingTime < prep + burn) {
        cookable->OnReady(_cookingApplianceName);
        _phaseElapsed = 0;
        co_await CountOpenTime(prep + burn - _totalCookingTime, &BurnGateOpen);
        _totalCookingTime = prep + burn;
        _phaseElapsed = 0;
    }
    cookable->OnBurnt();
    IsAnyFoodBurnt = true;
}

void CookingAppliance::Pause() {
    StopCoroutine(_cooking);
    _totalCookingTime += _phaseElapsed;
    _phaseElapsed = 0;
    if (Cookable* cookable = CurrentCookable()) {
        cookable->OnDrag();
    }
}

void CookingAppliance::Continue() { StartRoutine(); }

void CookingAppliance::Stop() {
    StopCoroutine(_cooking);
    _phaseElapsed = 0;
    for (auto& cookable : _cookables) {
        if (cookable) {
            cookable->Disable();
        }
    }
}

// Halts the clock but leaves the items as they are, unlike Stop, which also disables them.
void CookingAppliance::OnLevelFinished() { StopCoroutine(_cooking); }

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    CookingAppliance::IsAnyFoodBurnt = false;
}};
} // namespace
