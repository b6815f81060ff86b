#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "gameplay/customers/CustomerRelease.h"
#include "gameplay/customers/CustomerSpotsManager.h"

// The skeleton every level of the kitchen runs on, a kitchen level (GameplayManager) or a
// festival run (the festival's manager); each supplies only what differs.
//
// Order of a level, written once:
// 1. Start: the loop connects the customer row (`ConnectCustomerRow`): each released customer
//    reaches `OnCustomerReleased`, and each spot asks `ToGetNextCustomer` for its next entry.
// 2. Shift: once its start popup has played and its header is set, the loop calls
//    `BeginShift`: every spot asks for its first entry, in spot order, and the loop is in
//    gameplay (`SetInGameplay(true)`).
// 3. End, once (`CheckFinishLevel`, whichever comes first of the clock and the last customer):
//    every spot ends the level (waiting customers leave, lying money is collected: their
//    releases arrive before the next step); `OnCustomersGone`; a wait of `FinishWaitSeconds`;
//    then, in one store batch, `RecordResult` and `ShowResult`, so a kill at any point leaves
//    the result saved whole or not at all; then `SetInGameplay(false)` and every cooking
//    appliance of the loaded scenes, inactive ones included, stops its cooking where it is
//    (an appliance hidden during the level must not burn food after the end).
class LevelLoop : public engine::Component {
public:
    static constexpr float FinishWaitSeconds = 2.0f;

    // Ends the level once; later calls do nothing.
    void CheckFinishLevel();
    bool isLevelFinished() const { return _isLevelFinished; }

    // What each loop supplies.
    virtual void OnCustomerReleased(const CustomerRelease& release) = 0;
    virtual void ToGetNextCustomer(int32_t spotIndex) = 0;

    // Set by the scene builder.
    engine::Ref<CustomerSpotsManager> _customerSpotsManager;

protected:
    void ConnectCustomerRow();
    void BeginShift();

    virtual void SetInGameplay(bool inGameplay) = 0;
    // After the customers have gone, before the wait (the kitchen counts its stars here).
    virtual void OnCustomersGone() {}
    // Inside the finish's store batch: the result recorded and rewarded, then shown.
    virtual void RecordResult() = 0;
    virtual void ShowResult() = 0;

private:
    engine::Routine FinishLevel();

    engine::Signal<const CustomerRelease&>::Connection _customerReleased;
    bool _isLevelFinished = false;
};
