/*
 * Runs the shared steps of a level, from connecting the customer row to stopping the appliances.
 * The finish is a coroutine that calls the derived loop's hooks in a fixed order, and a loop
 * without a customer row still goes through it.
 */
#include "gameplay/level/LevelLoop.h"

#include "engine/PlayerPrefs.h"
#include "gameplay/kitchen/CookingAppliance.h"

using namespace engine;

void LevelLoop::ConnectCustomerRow() {
    if (!_customerSpotsManager) {
        return;
    }
    // The connection ends with the loop, so the row never reaches a loop that is gone.
    _customerReleased = _customerSpotsManager->onCustomerReleased.Connect(
        0, [this](const CustomerRelease& release) { OnCustomerReleased(release); });
    // The row keeps this callback apart from the connection above, so the reference is tested at
    // each call.
    Ref<LevelLoop> self(this);
    _customerSpotsManager->Initialize([self](int32_t spotIndex) {
        if (self) {
            self->ToGetNextCustomer(spotIndex);
        }
    });
}

void LevelLoop::BeginShift() {
    if (_customerSpotsManager) {
        _customerSpotsManager->StartLevel();
    }
    SetInGameplay(true);
}

void LevelLoop::CheckFinishLevel() {
    if (_isLevelFinished) {
        return;
    }
    // Set before the coroutine starts, so a second call during its wait cannot record the result
    // twice.
    _isLevelFinished = true;
    StartCoroutine(FinishLevel());
}

Routine LevelLoop::FinishLevel() {
    if (_customerSpotsManager) {
        _customerSpotsManager->FinishLevel();
    }
    OnCustomersGone();

    co_await WaitForSeconds{FinishWaitSeconds};

    {
        // The inner scope closes the batch before gameplay is switched off.
        PlayerPrefsBatch batch;
        RecordResult();
        ShowResult();
    }
    SetInGameplay(false);
    for (auto* appliance : FindObjectsOfType<CookingAppliance>(true)) {
        appliance->OnLevelFinished();
    }
}
