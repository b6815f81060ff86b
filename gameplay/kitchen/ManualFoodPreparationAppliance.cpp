/*
 * Prepares one batch at a time: a tap starts PrepareBatch, which counts frame time while the
 * tutorial gate is open, then fills the row and switches on the draggable. The drag handlers treat
 * the row as a stack: beginning a drag hides the top item, a failed drop shows it again, and only
 * a successful drop lowers the count. Initialize supplies the time and capacity that all of this
 * depends on.
 */
#include "gameplay/kitchen/ManualFoodPreparationAppliance.h"

#include <algorithm>

#include "gameplay/kitchen/FoodPreparationSetup.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "shell/SoundManager.h"
#include "state/GameplayStaticData.h"

using namespace engine;

void ManualFoodPreparationAppliance::Initialize() {
    FoodPreparationSetup setup =
        FoodPreparationSetup::Read("ManualFoodPreparationAppliance", _foodPreparationApplianceName, _items.size());
    _prepTime = setup.prepTime;
    _capacity = setup.capacity;
}

void ManualFoodPreparationAppliance::Start() {
    Initialize();
    if (_draggable) {
        _draggable->SetEnabled(false);
    }
    for (auto& item : _items) {
        if (item) {
            item->SetActive(false);
        }
    }
}

void ManualFoodPreparationAppliance::ShowItem(int32_t index, bool shown) {
    // The bounds check makes index -1, which the drag handlers pass when the count is 0, do
    // nothing.
    if (index >= 0 && static_cast<size_t>(index) < _items.size() && _items[static_cast<size_t>(index)]) {
        _items[static_cast<size_t>(index)]->SetActive(shown);
    }
}

void ManualFoodPreparationAppliance::OnApplianceClick() {
    // A full row refuses the tap, and so does a capacity of 0, because the count is then 0 as
    // well. A partly emptied row may start a new batch.
    if (_isPreparing || _currentPreparedFoodCount == _capacity) {
        return;
    }
    _isPreparing = true;
    StartCoroutine(PrepareBatch());
}

Routine ManualFoodPreparationAppliance::PrepareBatch() {
    _onBeginEvent.Invoke();
    float elapsed = 0;
    while (elapsed < static_cast<float>(_prepTime)) {
        co_await NextFrame{};
        // Time is added only after the gate is seen open, so a long tutorial hold does not count
        // as preparation.
        if (!FoodPreparationSetup::GateOpen()) {
            co_await WaitUntil{&FoodPreparationSetup::GateOpen};
        }
        elapsed += Time::deltaTime();
    }
    // Set, not added: a batch started with 1 of 3 items left ends with 3, not 4.
    _currentPreparedFoodCount = _capacity;
    for (int32_t i = 0; i < _capacity; ++i) {
        ShowItem(i, true);
    }
    if (_draggable) {
        _draggable->SetEnabled(true);
    }
    _isPreparing = false;
    _onPreparedEvent.Invoke();
    if (TutorialManager::Instance) {
        TutorialManager::Instance->OnGameEventToAdvanceOccur(GameEventToAdvanceTutorial::FoodPrepared,
                                                             _foodPreparationApplianceName);
    }
    if (auto* sound = SoundManager::Instance.get()) {
        sound->PlaySound(_onReadySound);
    }
}

// With 3 items this hides index 2. The count stays at 3 until the drop succeeds, so OnFailedDrop
// finds the same item.
void ManualFoodPreparationAppliance::OnDragBegin() { ShowItem(_currentPreparedFoodCount - 1, false); }

void ManualFoodPreparationAppliance::OnFailedDrop() { ShowItem(_currentPreparedFoodCount - 1, true); }

void ManualFoodPreparationAppliance::OnSuccessfulDrop() {
    _currentPreparedFoodCount = std::max(0, _currentPreparedFoodCount - 1);
    if (_draggable) {
        // The draggable goes off with the last item and comes back on when the next batch is
        // ready.
        _draggable->SetEnabled(_currentPreparedFoodCount > 0);
    }
}
